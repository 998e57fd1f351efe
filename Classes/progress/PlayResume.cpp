/*
 * Keeps the number of the level in play in the settings store, flushing each change at once
 * because a page that disappears gets no later chance to write. enteredLevel sets the key, while
 * leftLevel and takeLevel delete it, so a number found by takeLevel belongs to a level that was
 * never left.
 */
#include "progress/PlayResume.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

namespace {

bool g_enabled = false;
// Level numbers the game can hold (the level files are LeveMesag/Level_<n>.json).
constexpr int kMaxLevel = 100000;

} // namespace

void PlayResume::setEnabled(bool enabled) { g_enabled = enabled; }

bool PlayResume::isEnabled() { return g_enabled; }

void PlayResume::enteredLevel(int level) {
    if (!g_enabled || level < 1 || level > kMaxLevel) return;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getIntegerForKey(kKey, 0) == level) return;
    store->setIntegerForKey(kKey, level);
    store->flush();
}

void PlayResume::leftLevel() {
    if (!g_enabled) return;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getIntegerForKey(kKey, 0) == 0) return;
    store->deleteValueForKey(kKey);
    store->flush();
}

int PlayResume::takeLevel() {
    if (!g_enabled) return 0;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int level = store->getIntegerForKey(kKey, 0);
    if (level == 0) return 0;
    // Deleted before the range check, so a bad value such as -5 is dropped too and warned about
    // only once.
    store->deleteValueForKey(kKey);
    store->flush();
    if (level < 1 || level > kMaxLevel) {
        ELOG_WARN("PlayResume: the store's %s is %d, no level; the game starts at the start screen", kKey, level);
        return 0;
    }
    return level;
}
