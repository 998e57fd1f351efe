#include "engine/platform/FramePainter.h"

#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace engine {

FramePainter::Outcome FramePainter::paint(Director& director, SdlRenderer& renderer, bool whole, int64_t* pixels) {
    if (whole) {
        // Drawn whole whatever it shows: one walk draws and signs it.
        renderer.setDamage(nullptr);
        m_signer.forwardTo(&renderer);
        director.drawScene(m_signer);
        m_signer.forwardTo(nullptr);
        const Size out = renderer.outputPixelSize();
        if (pixels) *pixels = static_cast<int64_t>(out.width) * static_cast<int64_t>(out.height);
        return Outcome::Whole;
    }
    director.drawScene(m_signer);
    PixelRect damage;
    if (!m_signer.damage(&damage)) {
        if (pixels) *pixels = 0;
        return Outcome::Unchanged;
    }
    // Only the pixels that changed are drawn again; the rest of the frame is kept.
    renderer.setDamage(&damage);
    director.drawScene(renderer);
    if (pixels) *pixels = static_cast<int64_t>(damage.w) * damage.h;
    return Outcome::Partial;
}

} // namespace engine
