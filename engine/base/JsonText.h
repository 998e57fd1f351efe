#pragma once
#include <string>

namespace engine {

/// A JSON string literal of any text: quoted, with '"', '\\' and control characters escaped
/// (\n, \r, \t by name, the rest as \u00XX). Other bytes pass through unchanged, so UTF-8
/// text stays UTF-8.
std::string jsonQuote(const std::string& text);

} // namespace engine
