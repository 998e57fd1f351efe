#include "MediaSets.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

const std::vector<PictureSet>& pictureSets() {
    static const std::vector<PictureSet> sets = {
        {1.0, ""}, {1.5, "density/1.5x"}, {2.0, "density/2x"}, {3.0, "density/3x"}};
    return sets;
}

namespace {

// One part of one set: a drawing function at a density into its own manifest.
struct Part {
    size_t set;
    void (*draw)(Manifest&);
    Manifest manifest;
};

// The art groups in the order the README and the contact sheet list them.
void (*const kGroups[])(Manifest&) = {drawBubbleArt, drawBoardArt, drawUiArt, drawEffectArt, drawDialogArt,
                                      synthesizeSounds};

}  // namespace

int drawMediaSets(Manifest& oneX, bool denserSets) {
    const auto& sets = pictureSets();
    std::vector<Part> parts;
    for (size_t s = 0; s < (denserSets ? sets.size() : 1); ++s) {
        std::string root = oneX.root();
        if (sets[s].folder[0]) root += std::string("/") + sets[s].folder;
        for (auto* draw : kGroups) {
            if (draw == synthesizeSounds && s != 0) continue;  // sounds have no density
            parts.push_back(Part{s, draw, Manifest(root)});
        }
    }
    // Densest sets first: their parts take longest, so the cores finish together.
    std::vector<size_t> order(parts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sets[parts[a].set].density > sets[parts[b].set].density; });

    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t k; (k = next.fetch_add(1)) < order.size();) {
            Part& p = parts[order[k]];
            setDrawingDensity(sets[p.set].density);
            p.draw(p.manifest);
        }
    };
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), static_cast<unsigned>(parts.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();

    int denserFailures = 0;
    for (const Part& p : parts) {
        if (p.set == 0) {
            oneX.absorb(p.manifest);
        } else {
            denserFailures += p.manifest.failures();
        }
    }
    if (denserSets)
        std::printf("assetgen: %zu denser picture sets (1.5x, 2x, 3x) beside it\n", sets.size() - 1);
    return denserFailures;
}
