#pragma once
#include <string>
#include <vector>

#include "board/BubbleFlags.h"
#include "data/KelvoJsonData.h"
#include "data/QuorbelCSVData.h"
#include "data/RowCol.h"
#include "data/SkillTable.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "rules/PhysicsDefs.h"

class b2World;
class b2Body;
class CircleMapLayer;

namespace engine {
class Armature;
}

/// One bubble: a grid bubble placed from the level file, a ready bubble in the launcher, the
/// shot in flight, or a falling bubble. A scene node carrying its catalogue record, its level
/// cell, the animation that draws it (tag 8888, the body's user data), an optional cloud
/// overlay, at most one Box2D body, and the flags the contact listener and the shot resolver
/// read and write.
///
/// Lifetime: the bubble is a child of the board's bubble layer (grid and falling bubbles) or of
/// the board layer (ready bubbles and shots). Its body's user data points at its animation
/// node, so the body is always destroyed (through CircleMapLayer::destroyBody) before the bubble
/// leaves the scene. No Box2D call is made from a destructor.
class Circles : public engine::Node {
public:
    /// Set on the bubble node once its pop has started (the settle check waits for it).
    static constexpr int TAG_REMOVING = 75687;
    /// Radius of a full (grid) body and of a ready bubble's small body, metres.
    static constexpr float FULL_BODY_RADIUS = 1.0f;
    static constexpr float SMALL_BODY_RADIUS = 0.5625f;
    /// A falling bubble that has not reached a jar this long after its fall began is taken
    /// away where it is (seconds): one that bounces on a fluff ball or on a rim for ever would
    /// keep the board busy, and the level from ending. Falls take a few seconds, the longest
    /// about ten.
    static constexpr float LOOSE_SECONDS = 15.f;
    /// Delay between the pops of a group, seconds.
    static constexpr float REMOVE_INTERVAL = 0.07f;

    /// A bubble for a level cell: the catalogue record of the cell's key, with partIndex = "I"
    /// and cellColor = "C".
    static Circles* create(const LEVELDATA& cell, CircleMapLayer* board);
    /// A bubble of a given catalogue record (a settling shot), of a level cell when given.
    static Circles* create(const BUBBLE_DATA& record, CircleMapLayer* board, const LEVELDATA& cell = LEVELDATA());
    /// A new ready bubble of the kind ReadyKinds::draw chooses.
    static Circles* createReadyBubble(CircleMapLayer* board);
    /// A new ready bubble of the kind `key` (its catalogue record; null: an empty record, as
    /// initReadyBubble gives when there is no kind at all). No picture nor body yet.
    static Circles* createReadyBubble(const std::string* key, CircleMapLayer* board);

    const char* typeName() const override { return "Circles"; }

    /// Picture, body and joints. `cell` (-1, -1) makes a ready bubble at ready position
    /// `readyIndex`; otherwise a bubble at the cell (its picture in the bubble layer).
    /// A bubble whose picture was made ahead (makePicture) keeps that picture.
    void initBody(b2World* world, b2Body* anchorBody, RowCol cell, bool fullBody, int readyIndex);
    /// The picture alone, as initBody makes it (the animation node playing Static), without a
    /// body: what the board's stock of ready bubbles makes ahead. Nothing for a part of a larger
    /// object, or when the picture exists.
    void makePicture();
    // ------------------------------------------------------------------ state
    int getRowIndex() const { return RowIndex; }
    int getColumnIndex() const { return ColumnIndex; }
    /// What the bubble is doing (see BubbleFlags); its fields are read and set directly.
    BubbleFlags& flags() { return m_flags; }
    const BubbleFlags& flags() const { return m_flags; }
    /// Removal scheduled, not yet run. A bubble that starts to leave tells the board (its cell
    /// no longer holds anything up: BoardCells::noteGridRowChanged).
    bool getIsWaitRemove() const { return IsWaitRemove; }
    void setIsWaitRemove(bool value);
    /// Removal or fall under way; told to the board as above.
    bool getIsRemoving() const { return IsRemoving; }
    void setIsRemoving(bool value);
    /// Neither waiting for its removal nor leaving: it holds up what hangs from it.
    bool isLive() const { return !IsWaitRemove && !IsRemoving; }

public:
    void setRowColIndex(int row, int col);
    RowCol getRowCol() const { return RowCol(RowIndex, ColumnIndex); }
    /// Not in the grid: a ready bubble or the shot.
    bool isFlying() const { return RowIndex == -1; }
    /// A shot: fired from the launcher and not yet settled. The bubbles waiting in the launcher
    /// are not in the grid either, but whatever touches them there is no shot landing.
    bool isShot() const { return RowIndex == -1 && m_flags.IsMoving; }
    b2Body* GetBody() const { return body; }
    const BUBBLE_DATA& getData() const { return data; }
    int getKind() const { return data.kind; }
    const std::string& getKey() const { return data.key; }
    /// An ordinary bubble's colour number: colorId read as a decimal integer.
    int getColorNumber() const;
    /// The animation name actually drawn (armatureName, formatted with cellColor for
    /// displayMode "1"); the text lasts until the next call.
    const std::string& getDrawnArmatureName() const;
    engine::Armature* getArmature() const { return armature; }
    bool isJointed() const { return jointed; }
    /// The bubble whose picture `node` is (an animation node tagged TAG_BUBBLE whose parent is the
    /// bubble), or null. Inline: the board asks for every body in every frame.
    static Circles* ofPicture(const engine::Node* node) {
        if (!node || node->getTag() != TAG_BUBBLE) return nullptr;
        // A bubble's picture names its bubble; it is that bubble's while it hangs under it.
        if (auto* own = static_cast<Circles*>(node->getUserData()); own && node->getParent() == own) return own;
        return ofPictureElsewhere(node);
    }

    // ------------------------------------------------------------------ appearance
    void playStatic();
    void playRound();
    /// Sets IsHuoQiuMoving and IsMoving, plays the Moving movement.
    void playMoving();
    /// Plays the movement A_X, then returns to Static.
    void playArmature(const char* movement);

    // ------------------------------------------------------------------ special kinds
    /// The ready bubble becomes the bomb, the fireball or the rainbow bubble of a HUD skill
    /// (its picture, its body's sensor, its z-order); false for an effect that is not one.
    bool changeToSkill(SkillEffect effect);
    /// A gem takes a colour number: new animation, body user data repointed.
    void changeBaoshiColor(int colour);
    /// Black-hole hit: false (nothing changes) at life 1, else life - 1 with its hit animation.
    bool reduceLife();
    void addFunction();
    void removeYunduo();

    // ------------------------------------------------------------------ body
    void createBody();
    /// Four soft distance joints (2.8 Hz, damping 0) to the anchor body around `p` (pixels).
    void addJoint(const engine::Vec2& p);
    void removeJoint();
    void removeBody();
    /// Takes the body and joints away; with `hidePictures` the pictures are hidden too (the
    /// opening scroll keeps them, so the field is seen rising).
    void concealBody(bool hidePictures = true);
    /// The body again (a full one), and with `withPictures` the pictures shown.
    void showBody(bool withPictures = true);
    /// Board teardown: the world is about to go; forget the body without touching Box2D.
    void forgetBody() { body = nullptr; jointed = false; }

    // ------------------------------------------------------------------ leaving the board
    /// Pop after a match: tells the play layer, then after IRemoveIndex x 0.07 s runs the
    /// removal step (score, sound, animation). A second call does nothing.
    void removeBubble();
    /// Off the board at once (body destroyed, node removed).
    void removeBubble2();
    void removeBubbleLater();
    /// The end of a skill bubble (its end movement, then off the board): a fireball (once it is
    /// removing), a bomb going off, a rainbow clearing (once).
    void removeSkill(SkillEffect effect);
    /// Cut off from the ceiling: a loose body with random kicks; `thrown`: the end-of-level fall
    /// of a thrown bonus shot, heavier and without kicks.
    void fallBubble(bool thrown = false);
    /// The removal step (normally run by removeBubble's timer).
    void removeStep();

protected:
    Circles();
    ~Circles() override;

    /// The set-up of every bubble: its record, its level cell (empty for shots and ready bubbles).
    bool initAs(const BUBBLE_DATA& record, const LEVELDATA& levelCell, CircleMapLayer* owner);
    /// Replaces the animation node (tag 8888, z 2) by a new one named `name` in its place, with
    /// the old one's scale, or with `keepAnchor` its anchor; the body's user data follows.
    void replaceArmature(const std::string& name, bool keepAnchor = false);
    /// Leaves the scene: destroys the body (unless `keepBody`) and removes the node.
    void leaveBoard();
    /// Plays a special bubble's end movement and leaves when it completes.
    void playEndAndLeave(const std::string& movement);
    engine::Vec2 cellLayerPosition() const;

    int RowIndex = -1;
    int ColumnIndex = -1;
    BubbleFlags m_flags;
    bool IsWaitRemove = false;
    bool IsRemoving = false;
    BUBBLE_DATA data;
    LEVELDATA cell;
    CircleMapLayer* board = nullptr;          // not owned
    bool fullBody = false;
    b2World* world = nullptr;                 // not owned
    b2Body* anchorBody = nullptr;             // not owned
    b2Body* body = nullptr;                   // destroyed through the board
    bool jointed = false;
    /// ofPicture's answer for a picture that no longer hangs under its own bubble.
    static Circles* ofPictureElsewhere(const engine::Node* node);
    engine::Armature* armature = nullptr;     // child, tag 8888, z 2
    engine::Armature* overlay = nullptr;      // child of armature, tag 1, z 6000
    bool popEventsSeen = false;               // the pop animation reported a frame event
    mutable std::string drawnName;            // a shaped kind's drawn name, built on demand (getDrawnArmatureName)
};
