#pragma once

namespace engine {

/// Horizontal alignment of the lines of a font label inside its width.
enum class TextHAlignment { Left, Center, Right };

} // namespace engine
