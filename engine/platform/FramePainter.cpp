#include "engine/platform/FramePainter.h"

#include <algorithm>

#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"

namespace engine {

FramePainter::FramePainter() {
    m_signer.setStillThreshold(kStillPixels);
}

size_t FramePainter::updateBase(SdlRenderer& renderer) {
    if (!m_usesBase) return 0;
    const size_t n = m_signer.itemCount();
    // The base layer holds what its calls drew: it is good while they are the frame's first.
    if (!m_base.empty()) {
        bool same = renderer.hasBase() && m_signer.frameHead() == m_baseHead && m_base.size() <= n;
        for (size_t i = 0; same && i < m_base.size(); ++i) same = m_signer.itemSignature(i) == m_base[i];
        if (!same) {
            m_base.clear();
            renderer.dropBase();
        }
    }
    const size_t lead = m_signer.leadingUnchanged();
    if (lead == 0) {
        m_settled = 0;
        m_settledCalls = 0;
    } else {
        m_settledCalls = m_settled == 0 ? lead : std::min(m_settledCalls, lead);
        ++m_settled;
    }
    // A base layer is made (or made anew, holding more) once the start of the frame has settled.
    if (m_settled >= kBaseSettleFrames && m_settledCalls > m_base.size()) {
        if (renderer.drawNextFrameIntoBase()) {
            m_signer.replay(renderer, 0, m_settledCalls);
            m_base.clear();
            for (size_t i = 0; i < m_settledCalls; ++i) m_base.push_back(m_signer.itemSignature(i));
            m_baseHead = m_signer.frameHead();
        } else {
            m_usesBase = false; // this renderer cannot keep one
        }
        m_settled = 0;
    }
    return m_base.size();
}

FramePainter::Outcome FramePainter::paint(Director& director, SdlRenderer& renderer, bool whole, int64_t* pixels) {
    if (whole) {
        // Drawn whole whatever it shows: one walk draws and signs it.
        renderer.setDamage(nullptr);
        m_signer.forwardTo(&renderer);
        director.drawScene(m_signer);
        m_signer.forwardTo(nullptr);
        updateBase(renderer);
        const Size out = renderer.outputPixelSize();
        if (pixels) *pixels = static_cast<int64_t>(out.width) * static_cast<int64_t>(out.height);
        return Outcome::Whole;
    }
    director.drawScene(m_signer);
    DamageRegion damage;
    const bool changed = m_signer.damage(&damage);
    const size_t base = updateBase(renderer);
    if (!changed) {
        if (pixels) *pixels = 0;
        return Outcome::Unchanged;
    }
    // Only the pixels that changed are drawn again; the rest of the frame is kept.
    renderer.setDamage(&damage);
    if (base > 0) renderer.useBaseNextFrame();
    m_signer.replay(renderer, base);
    if (pixels) *pixels = damage.area();
    return Outcome::Partial;
}

} // namespace engine
