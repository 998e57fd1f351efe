#pragma once
#include <functional>

#include "engine/scene/Node.h"

namespace engine {
class Layer;
class MenuItem;
}
class MenuEx;

/// One level node of the level map: a disc with the level number on the map's winding path (x from
/// GoGameLayer::nodeX), three stars under it once it is open, a padlock at its foot while locked,
/// as a menu item (tag level + 6000) in a MenuEx menu of touch priority 20; a hard level also wears
/// a small flame badge on the disc's rim. A tap on a locked node starts nothing: the node shakes.
class ChallengeSprite : public engine::Node {
public:
    /// `target` is the layer the menu forwards its touches to (may be null); `selector` runs when the
    /// item is activated, with the item as sender.
    static ChallengeSprite* create(int level, engine::Layer* target, std::function<void(engine::Ref*)> selector);
    bool initWithLevel(int level, engine::Layer* target, std::function<void(engine::Ref*)> selector);
    const char* typeName() const override { return "ChallengeSprite"; }

    int getLevel() const { return m_level; }
    /// Locked: above the unlock level, or without a level file.
    bool isLocked() const { return m_locked; }
    /// The level has no file ("LeveMesag/Level_N.json"): a lock without stars, never tappable.
    bool isComingSoon() const { return m_comingSoon; }
    /// Listed in the configuration's "hardLevels": the button wears the hard badge.
    bool isHard() const { return m_hard; }
    /// Whether "LeveMesag/Level_<level>.json" is among the resources.
    static bool levelFileExists(int level);
    engine::MenuItem* getItem() const { return m_item; }
    /// The "no" feedback of a locked node: a short shake and a sound (a second tap restarts it).
    void shake();
    /// Whether the shake runs.
    bool isShaking() const;

    static constexpr int SHAKE_ACTION_TAG = 0x5A4E;
    MenuEx* getMenu() const { return m_menu; }

protected:
    ChallengeSprite() = default;

private:
    int m_level = 0;
    bool m_locked = false;
    bool m_comingSoon = false;
    bool m_hard = false;
    engine::MenuItem* m_item = nullptr; // child of m_menu
    MenuEx* m_menu = nullptr;           // child
};
