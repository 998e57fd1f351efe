#pragma once
#include <cstdint>

#include "engine/render/SignatureRenderer.h"

namespace engine {

class Director;
class SdlRenderer;

/// Draws the running scene on a renderer that keeps its last frame (the window's, or the
/// headless runner's offscreen surface with --frame-stats), the way the window does it: the
/// scene is signed first; a frame that shows exactly the pixels of the one before is not drawn
/// at all, otherwise only its damage is drawn again (SignatureRenderer::damage).
class FramePainter {
public:
    enum class Outcome { Unchanged, Partial, Whole };
    /// `whole`: draw every pixel (a new or exposed target, a screenshot). `pixels` gets the
    /// number of pixels drawn (0 when unchanged).
    Outcome paint(Director& director, SdlRenderer& renderer, bool whole, int64_t* pixels);

private:
    SignatureRenderer m_signer;
};

} // namespace engine
