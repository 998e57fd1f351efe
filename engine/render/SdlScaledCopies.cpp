#include "engine/render/SdlScaledCopies.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

size_t SdlScaledCopies::KeyHash::operator()(const Key& k) const {
    size_t h = reinterpret_cast<uintptr_t>(k.owner) * 0x9E3779B97F4A7C15ull;
    const int parts[7] = {static_cast<int>(k.generation), k.sx, k.sy, k.sw, k.sh, k.w, k.h};
    for (int p : parts) h = (h ^ static_cast<uint32_t>(p)) * 0x100000001B3ull;
    return h ^ (h >> 29);
}

SdlScaledCopies::SdlScaledCopies(size_t budgetBytes, size_t largestBytes)
    : m_budget(budgetBytes), m_largest(std::min(largestBytes, budgetBytes)) {
    m_copies.reserve(512);
}

SdlScaledCopies::~SdlScaledCopies() { clear(); }

void SdlScaledCopies::clear() {
    for (auto& [key, copy] : m_copies)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
    m_copies.clear();
    m_bytes = 0;
}

void SdlScaledCopies::dropOwner(const void* owner) {
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        if (it->first.owner == owner) {
            SDL_DestroyTexture(it->second.texture);
            m_bytes -= it->second.bytes;
            it = m_copies.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlScaledCopies::makeRoom(size_t bytes) {
    while (m_bytes + bytes > m_budget) {
        auto oldest = m_copies.end();
        for (auto it = m_copies.begin(); it != m_copies.end(); ++it)
            if (it->second.lastUse + 1 < m_frame && (oldest == m_copies.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == m_copies.end()) return false; // all in use now
        SDL_DestroyTexture(oldest->second.texture);
        m_bytes -= oldest->second.bytes;
        m_copies.erase(oldest);
    }
    return true;
}

bool SdlScaledCopies::seenBefore(const Key& key) {
    const uint64_t h = KeyHash{}(key) | 1; // never 0, the empty slot
    for (uint64_t seen : m_seen)
        if (seen == h) return true;
    m_seen[m_seenNext] = h;
    m_seenNext = (m_seenNext + 1) % kSeen;
    return false;
}

SdlScaledCopies::Copy* SdlScaledCopies::get(SDL_Renderer* renderer, SDL_Texture* source, const Key& key) {
    auto found = m_copies.find(key);
    if (found != m_copies.end()) {
        found->second.lastUse = m_frame;
        return &found->second;
    }
    if (key.w <= 0 || key.h <= 0 || key.sw <= 0 || key.sh <= 0) return nullptr;
    const size_t bytes = static_cast<size_t>(key.w) * static_cast<size_t>(key.h) * 4;
    // A picture as large as the screen is drawn rarely (it sits in the base layer) and would
    // push out many small ones.
    if (bytes > m_largest || !seenBefore(key) || !makeRoom(bytes)) return nullptr;
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!copy) return nullptr;
    // The source's plain pixels, stretched by SDL as it stretches them for a draw (same scale
    // mode, same rectangles), with no blend or colour: those come when the copy is drawn.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255, dr = 0, dg = 0, db = 0, da = 0;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_GetRenderDrawColor(renderer, &dr, &dg, &db, &da);
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    ++m_switches;
    bool ok = SDL_SetRenderTarget(renderer, copy) == 0;
    if (ok) {
        const SDL_Rect from{key.sx, key.sy, key.sw, key.sh}, to{0, 0, key.w, key.h};
        SDL_RenderSetClipRect(renderer, nullptr);
        ok = SDL_RenderCopy(renderer, source, &from, &to) == 0;
        SDL_RenderFlush(renderer);
    }
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetRenderDrawColor(renderer, dr, dg, db, da);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    ++m_made;
    m_bytes += bytes;
    Copy& made = m_copies[key];
    made.texture = copy;
    made.bytes = bytes;
    made.lastUse = m_frame;
    return &made;
}

} // namespace engine
