#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/SignatureRenderer.h"

namespace engine {

class Director;
class SdlRenderer;

/// Draws the running scene on a renderer that keeps its last frame (the window's, or the
/// headless runner's offscreen surface with --frame-stats), the way the window does it: the
/// scene is signed first; a frame that shows exactly the pixels of the one before is not drawn
/// at all, otherwise only its damage is drawn again (SignatureRenderer::damage), a quad that
/// trembles by less than the still threshold staying where it was drawn.
///
/// The first draw calls of a frame that stay the same frame after frame (the background, the
/// board's frame, the launcher under the moving bubbles) are composed once into the renderer's
/// base layer; a partial frame then starts each damage rectangle from those pixels and draws
/// only the calls after them. The base layer is made when the calls at the start of the frame
/// have stayed the same for kBaseSettleFrames frames, and dropped when one of them changes.
class FramePainter {
public:
    enum class Outcome { Unchanged, Partial, Whole };
    /// The still threshold of the window, in pixels: a quarter of the way to the next pixel
    /// either way is still not drawn again.
    static constexpr float kStillPixels = 0.5f;
    static constexpr int kBaseSettleFrames = 30;

    FramePainter();
    /// `whole`: draw every pixel (a new or exposed target, a screenshot). `pixels` gets the
    /// number of pixels drawn (0 when unchanged).
    Outcome paint(Director& director, SdlRenderer& renderer, bool whole, int64_t* pixels);
    /// How far a quad may have moved since it was drawn and still not be drawn again
    /// (SignatureRenderer::setStillThreshold).
    void setStillThreshold(float pixels) { m_signer.setStillThreshold(pixels); }
    /// Whether to keep a base layer (on by default).
    void setUsesBase(bool on) { m_usesBase = on; }
    /// Draw calls the base layer holds now (0: none).
    size_t baseCalls() const { return m_base.size(); }

private:
    /// After a frame was signed: keeps the base layer true to it, makes one (from the recorded
    /// frame) when the start of the frame has settled. Returns the draw calls the base layer
    /// holds for this frame.
    size_t updateBase(SdlRenderer& renderer);

    SignatureRenderer m_signer;
    bool m_usesBase = true;
    std::vector<uint64_t> m_base; // signatures of the calls in the base layer
    uint64_t m_baseHead = 0;
    int m_settled = 0;                // frames the start of the frame has stayed the same
    size_t m_settledCalls = 0;        // the fewest calls that stayed the same over those
};

} // namespace engine
