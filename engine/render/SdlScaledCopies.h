#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

/// Pictures that SDL's software renderer draws at another size than their pixels, kept at that
/// size. Drawn straight, such a picture is stretched again at every draw (a temporary surface,
/// a linear stretch of every pixel, then the blend); drawn from its kept copy it is only
/// blended. The copy is made by SDL's own stretch of the same source pixels to the same size, so
/// a picture drawn from it is the picture SDL draws, pixel for pixel — except where a clip cut
/// the picture: SDL then stretches only the part it draws and its pixels shift by a fraction, a
/// copy is cut after stretching (as SDL itself does at the target's edges).
///
/// A copy belongs to one uploaded picture (`owner`, the renderer's handle) at one generation of
/// its pixels; the renderer drops an owner's copies when it goes or its pixels change. The
/// copies held are capped by a budget in bytes: the least recently used go first, never one
/// used in this frame or the one before (a frame needing more than the budget draws the rest
/// the slow way instead of making copies every frame). Steady play makes none: a picture that
/// changes size every frame (a pulse) comes back to sizes it had. A copy is made the second time
/// a picture is drawn at a size, not the first: a pop that grows, a label that counts up, are
/// drawn at each size once and would only fill the budget.
class SdlScaledCopies {
public:
    /// The picture, its source rectangle in its pixels and the size it is drawn at (pixels).
    struct Key {
        const void* owner = nullptr;
        uint32_t generation = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int w = 0, h = 0;
        bool operator==(const Key& o) const {
            return owner == o.owner && generation == o.generation && sx == o.sx && sy == o.sy && sw == o.sw &&
                   sh == o.sh && w == o.w && h == o.h;
        }
    };
    struct Copy {
        SDL_Texture* texture = nullptr; // owned
        int blend = -1;                 // the SDL_BlendMode last set on it (-1: none yet)
        int w = 0, h = 0;               // pixels
        uint64_t lastUse = 0;           // frame
        size_t bytes = 0;
    };

    /// `budgetBytes`: what all copies may hold; `largestBytes`: what one may (a larger picture
    /// is drawn as SDL draws it).
    SdlScaledCopies(size_t budgetBytes, size_t largestBytes);
    ~SdlScaledCopies();
    SdlScaledCopies(const SdlScaledCopies&) = delete;
    SdlScaledCopies& operator=(const SdlScaledCopies&) = delete;

    /// Counts frames for the least-recently-used rule; call once per frame drawn.
    void nextFrame() { ++m_frame; }
    /// The copy for `key`, made now from `source` when missing (nullptr when it would not fit
    /// the budget, or `source` is not an RGBA32 texture whose pixels can be locked). A copy is a
    /// streaming texture too: its pixels can be read where a lock finds them.
    Copy* get(SDL_Renderer* renderer, SDL_Texture* source, const Key& key);
    /// Frees the copies of one picture (it went, or its pixels changed).
    void dropOwner(const void* owner);
    void clear();
    size_t bytes() const { return m_bytes; }
    size_t count() const { return m_copies.size(); }
    /// Copies made since the start (benchmarks and tests).
    uint64_t made() const { return m_made; }


private:
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    bool makeRoom(size_t bytes);
    /// Whether `key` was asked for lately and had no copy (it is noted now if not).
    bool seenBefore(const Key& key);

    std::unordered_map<Key, Copy, KeyHash> m_copies;
    size_t m_budget;
    size_t m_largest;
    size_t m_bytes = 0;
    uint64_t m_frame = 2;
    uint64_t m_made = 0;
    static constexpr int kSeen = 256;
    uint64_t m_seen[kSeen] = {}; // hashes of the keys last asked for without a copy, oldest first
    int m_seenNext = 0;
};

} // namespace engine
