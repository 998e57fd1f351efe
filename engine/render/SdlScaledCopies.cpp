/*
 * Keeps ready-stretched copies of textures within a byte budget, so that a picture drawn
 * repeatedly at one size need not be stretched each time. get() answers from the map, or builds a
 * copy once a key has been asked for before, evicting old ones through makeRoom(). Entries are
 * stamped with m_frame when used, and eviction goes by those stamps. The map owns its textures:
 * whatever removes an entry must also destroy its texture and take its size off m_bytes.
 */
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
        // Entries used in this frame or the one before are passed over: at frame 10 a copy last
        // used at 9 stays, one last used at 8 may go.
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
    // Only hashes are compared, so two keys that collide merely get a copy made one request early.
    const uint64_t h = KeyHash{}(key) | 1; // never 0, the empty slot
    for (uint64_t seen : m_seen)
        if (seen == h) return true;
    // The slots form a ring, so a key overwritten by newer ones counts as new again.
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
    // The order of the tests below matters: an oversized picture takes no slot in m_seen, and
    // nothing is evicted for a key asked for the first time.
    const size_t bytes = static_cast<size_t>(key.w) * static_cast<size_t>(key.h) * 4;
    // A picture as large as the screen is drawn rarely (it sits in the base layer) and would
    // push out many small ones.
    if (bytes > m_largest || !seenBefore(key) || !makeRoom(bytes)) return nullptr;
    int sourceW = 0, sourceH = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(source, &format, nullptr, &sourceW, &sourceH) != 0 || format != SDL_PIXELFORMAT_RGBA32)
        return nullptr;
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, key.w, key.h);
    if (!copy) return nullptr;
    // The source's plain pixels, stretched by SDL's own linear stretch as a draw stretches them
    // (the same rectangles), with no blend or colour: those come when the copy is drawn.
    void* from = nullptr;
    void* to = nullptr;
    int fromPitch = 0, toPitch = 0;
    bool ok = false;
    if (SDL_LockTexture(source, nullptr, &from, &fromPitch) == 0) {
        if (SDL_LockTexture(copy, nullptr, &to, &toPitch) == 0) {
            // Both surfaces only wrap the locked pixels, so they are freed before the textures are
            // unlocked.
            SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(from, sourceW, sourceH, 32, fromPitch, format);
            SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(to, key.w, key.h, 32, toPitch, format);
            const SDL_Rect part{key.sx, key.sy, key.sw, key.sh};
            ok = a && b && SDL_SoftStretchLinear(a, &part, b, nullptr) == 0;
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
            SDL_UnlockTexture(copy);
        }
        SDL_UnlockTexture(source);
    }
    // Nothing has been recorded in m_copies or m_bytes yet, but the key stays in m_seen, so the
    // next request may try again at once.
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    ++m_made;
    m_bytes += bytes;
    Copy& made = m_copies[key];
    made.texture = copy;
    made.w = key.w;
    made.h = key.h;
    made.bytes = bytes;
    made.lastUse = m_frame;
    return &made;
}

} // namespace engine
