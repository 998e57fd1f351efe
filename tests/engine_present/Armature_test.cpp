/*
 * Plays the movements of a fixture file frame by frame and checks poses, events and drawing. The
 * fixture registers the file, creates an armature from it and puts it on the scene; callbacks then
 * write each movement and frame event into one list, prefixed with the step it arrived in. Tests
 * call play, advance with step and compare the whole list, so missing, repeated and misordered
 * events all show. Registration has to come before creation, since an armature of an unknown name
 * comes out empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PresentTestSupport.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelAtlas.h"

using namespace engine;
using present_test::LogCapture;
using present_test::PresentTest;

namespace {

const char* kFile = "armatures/test_bubble.ExportJson";

// There is no default case, so compilers that check switches over enums can point out a new event
// type; the "?" covers values outside the enum.
const char* name(MovementEventType t) {
    switch (t) {
    case MovementEventType::START: return "start";
    case MovementEventType::COMPLETE: return "complete";
    case MovementEventType::LOOP_COMPLETE: return "loopComplete";
    }
    return "?";
}

/// An armature of the fixture file on stage, with every event written down with its frame step.
class ArmatureTest : public PresentTest {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
        // armature that has no data.
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kFile));
        m_arm = Armature::create("test_bubble");
        m_arm->setPosition(300, 400);
        m_scene->addChild(m_arm);
        listen(m_arm);
    }
    // Takes the armature as a parameter so that a test can record a second one into the same list.
    // Entries read "6 frame remove@6 body": the step, the event, the frame its key was authored
    // at, and the bone.
    void listen(Armature* arm) {
        arm->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) {
                m_events.push_back(std::to_string(m_step) + " " + name(type) + " " + id);
            });
        arm->getAnimation()->setFrameEventCallFunc([this](Bone* bone, const std::string& event, int origin, int) {
            m_events.push_back(std::to_string(m_step) + " frame " + event + "@" + std::to_string(origin) + " " +
                               (bone ? bone->getBoneName() : "-"));
        });
    }
    // The counter goes up before the frame runs, so events of the first frame after play carry the
    // number 1.
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            ++m_step;
            frames(1);
        }
    }
    Armature* m_arm = nullptr;
    // Tests set this back to 0 before a second play so that its events are numbered from that
    // play.
    int m_step = 0;
    std::vector<std::string> m_events;
};

TEST_F(ArmatureTest, BonesAndContentBoxComeFromTheFile) {
    EXPECT_TRUE(m_arm->isValid());
    ASSERT_EQ(m_arm->getBones().size(), 2u);
    Bone* body = m_arm->getBone("body");
    Bone* shine = m_arm->getBone("shine");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->getParentBone(), body);
    EXPECT_EQ(m_arm->getBone("none"), nullptr);
    // body 40 x 40 centred at 0; shine 30 x 30 centred at (30, 0): box x -20..45, y -20..20.
    EXPECT_EQ(m_arm->getContentSize(), Size(65, 40));
    EXPECT_EQ(m_arm->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The box's centre sits at the position, so the armature origin is 12.5 left of it.
    EXPECT_EQ(body->convertToWorldSpace(Vec2()), Vec2(300 - 12.5f, 400));
    // The armature origin is at 300 - 12.5 = 287.5, and shine sits 30 to the right of it: 317.5.
    EXPECT_EQ(shine->convertToWorldSpace(Vec2()), Vec2(300 + 17.5f, 400));
    EXPECT_EQ(body->getContentSize(), Size(40, 40));
    ASSERT_NE(body->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(m_arm->getAnimation()->getMovementCount(), 3);
}

TEST_F(ArmatureTest, MovementTimingAndEventsFrameByFrame) {
    m_arm->getAnimation()->play("test_bubble_Remove");
    EXPECT_TRUE(m_arm->getAnimation()->isPlaying());
    EXPECT_EQ(m_arm->getAnimation()->getCurrentMovementID(), "test_bubble_Remove");
    Bone* body = m_arm->getBone("body");
    // sineOut from frame 0 to 18: scale 1 -> 1.6, opacity 255 -> 0.
    auto eased = [](int frame) { return std::sin(frame / 18.f * 1.5707964f); };
    for (int at : {0, 1, 6, 9, 17, 18}) {
        SCOPED_TRACE(at);
        // The list holds absolute frames, so each round advances by the difference: 0, 1, 5, 3, 8,
        // 1. The first round runs no frame, so play itself must already have set the pose of frame
        // 0.
        step(at - m_step);
        EXPECT_NEAR(body->getScaleX(), 1.f + 0.6f * eased(at), 1e-3f);
        EXPECT_NEAR(body->getOpacity(), 255.f * (1.f - eased(at)), 1.f);
        EXPECT_EQ(m_arm->getAnimation()->isPlaying(), at < 18);
    }
    EXPECT_FALSE(m_arm->getAnimation()->isPlaying());
    EXPECT_TRUE(m_arm->getAnimation()->isComplete());
    step(30);
    // The start event arrives with the first frame, not inside play. In step 18 the frame event
    // comes before the completion, and the 30 further steps add nothing.
    EXPECT_EQ(m_events, (std::vector<std::string>{"1 start test_bubble_Remove", "6 frame remove@6 body",
                                                  "18 frame end@18 shine", "18 complete test_bubble_Remove"}));
    EXPECT_NEAR(body->getScaleX(), 1.6f, 1e-4f); // stays on its last frame
}

TEST_F(ArmatureTest, LoopingMovementWrapsWithItsOwnTiming) {
    m_arm->getAnimation()->play("test_bubble_Static");
    // The movement is 60 frames long, so 125 steps hold two full rounds and 5 frames of a third.
    // The key at 30 fires at 30 and 90, while start is reported just once.
    step(125);
    EXPECT_TRUE(m_arm->getAnimation()->isPlaying());
    EXPECT_EQ(m_events, (std::vector<std::string>{"1 start test_bubble_Static", "30 frame half@30 body",
                                                  "60 loopComplete test_bubble_Static", "90 frame half@30 body",
                                                  "120 loopComplete test_bubble_Static"}));
    // loop 0 overrides the movement's own looping; speed 2 halves its time.
    m_events.clear();
    m_arm->getAnimation()->setSpeedScale(2.f);
    m_arm->getAnimation()->play("test_bubble_Static", -1, 0);
    m_step = 0;
    // At double speed frame 30 is reached at step 15 and frame 60 at step 30. Ten more steps show
    // that it ended with a plain complete and did not wrap. The number after the @ stays the
    // authored frame, 30, whatever the speed.
    step(40);
    EXPECT_EQ(m_events, (std::vector<std::string>{"1 start test_bubble_Static", "15 frame half@30 body",
                                                  "30 complete test_bubble_Static"}));
}

TEST_F(ArmatureTest, ParentRotationCarriesChildrenAndDisplaysSwitchAtTheirKeys) {
    m_arm->getAnimation()->play("test_bubble_Turn");
    Bone* shine = m_arm->getBone("shine");
    step(5);
    // By frame 5 a key has switched shine to index -1, which shows nothing; a later key brings
    // back a picture by frame 10.
    EXPECT_EQ(shine->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(shine->getDisplayIndex(), -1);
    step(5);
    // body turned 90 degrees clockwise: shine, 30 to its right, is now 30 below it.
    const Vec2 body = m_arm->getBone("body")->convertToWorldSpace(Vec2());
    const Vec2 s = shine->convertToWorldSpace(Vec2());
    // With y pointing up, a clockwise quarter turn takes the offset (30, 0) to (0, -30). Comparing
    // the difference of the two bones keeps the armature's own position out of it.
    EXPECT_NEAR(s.x - body.x, 0.f, 1e-3f);
    EXPECT_NEAR(s.y - body.y, -30.f, 1e-3f);
    EXPECT_NEAR(shine->getRotation(), 90.f, 1e-3f);
    ASSERT_NE(shine->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(shine->getDisplayIndex(), 1); // pics/ball.png was added as a second display
    // A new movement starts from the rest pose; displays keep what the last key set.
    m_arm->getAnimation()->play("test_bubble_Static");
    // Checked without a step in between: play itself resets the pose.
    EXPECT_NEAR(shine->getRotation(), 0.f, 1e-3f);
}

TEST_F(ArmatureTest, CallbacksMayPlayAnotherMovementOrRemoveTheArmature) {
    // COMPLETE of Remove plays Static; the first frame event of the next Remove removes the node.
    int removed = 0;
    // These callbacks replace the ones set by the fixture, so the entries in this test carry no
    // step number.
    m_arm->getAnimation()->setMovementEventCallFunc([this](Armature* arm, MovementEventType type, const std::string& id) {
        m_events.push_back(std::string(name(type)) + " " + id);
        // Plays from inside the callback, while the ended movement is still being processed;
        // whatever runs after the callback must not overwrite the newly started one.
        if (type == MovementEventType::COMPLETE) arm->getAnimation()->play("test_bubble_Static");
    });
    m_arm->getAnimation()->setFrameEventCallFunc([&](Bone* bone, const std::string& event, int, int) {
        m_events.push_back("frame " + event);
        if (event == "half") {
            ++removed;
            // Takes the armature off the scene while its own animation is still delivering the
            // event. From here on the test looks at the scene and the recorded list, not at m_arm.
            bone->getArmature()->removeFromParent();
        }
    });
    m_arm->getAnimation()->play("test_bubble_Remove");
    step(18);
    EXPECT_EQ(m_arm->getAnimation()->getCurrentMovementID(), "test_bubble_Static");
    // Static would reach its half key again and wrap within 100 steps; a single "frame half" and
    // no loopComplete show that updates stopped with the removal.
    step(100);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    EXPECT_EQ(m_events, (std::vector<std::string>{"start test_bubble_Remove", "frame remove", "frame end",
                                                  "complete test_bubble_Remove", "start test_bubble_Static",
                                                  "frame half"}));
}

TEST_F(ArmatureTest, BoneDisplayCanBeReplacedByAnyNode) {
    Bone* body = m_arm->getBone("body");
    LabelAtlas* label = LabelAtlas::create("12", "pics/digits.png", 20, 30, '0');
    // Index 0 is already taken by the picture from the file, so this replaces that display instead
    // of adding another.
    body->addDisplay(label, 0);
    body->changeDisplayWithIndex(0, true);
    EXPECT_EQ(body->getDisplayRenderNode(), label);
    EXPECT_EQ(label->getParent(), body);
    // Two digits of 20 x 30 make 40 x 30, so the bone's size follows the shown node and no longer
    // the 40 x 40 picture.
    EXPECT_EQ(body->getContentSize(), Size(40, 30));
    // Keys naming the file's picture of slot 0 now show the node that replaced it.
    m_arm->getAnimation()->play("test_bubble_Remove");
    step(3);
    EXPECT_EQ(body->getDisplayRenderNode(), label);
    // Index -1 hides the display and detaches it from the bone. The label is still read two lines
    // on, so it has to stay alive while it is hidden.
    body->changeDisplayWithIndex(-1);
    EXPECT_EQ(body->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(label->getParent(), nullptr);
    body->changeDisplayWithIndex(7); // no such slot: nothing shown
    EXPECT_EQ(body->getDisplayRenderNode(), nullptr);
}

TEST_F(ArmatureTest, UnknownNamesGiveEmptyArmaturesAndLogOnce) {
    LogCapture log;
    Armature* empty = Armature::create("no_such_armature");
    Armature::create("no_such_armature");
    EXPECT_FALSE(empty->isValid());
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_TRUE(empty->getBones().empty());
    m_scene->addChild(empty);
    empty->getAnimation()->play("anything");
    step(3);
    EXPECT_FALSE(empty->getAnimation()->isPlaying());
    // Two creates share one line and the play on the empty armature adds the other; repeats stay
    // quiet so that a missing name does not flood the log.
    EXPECT_EQ(log.count("no_such_armature"), 2); // the name once, its movement once

    // An unknown movement leaves what is playing alone.
    m_arm->getAnimation()->play("test_bubble_Static");
    m_arm->getAnimation()->play("test_bubble_Nope");
    m_arm->getAnimation()->play("test_bubble_Nope");
    // The file has three movements, so 9 is out of range; like an unknown name it is logged and
    // leaves Static playing.
    m_arm->getAnimation()->playWithIndex(9);
    EXPECT_EQ(m_arm->getAnimation()->getCurrentMovementID(), "test_bubble_Static");
    EXPECT_TRUE(m_arm->getAnimation()->isPlaying());
    EXPECT_EQ(log.count("test_bubble_Nope"), 1);
    EXPECT_EQ(log.count("number 9"), 1);
}

TEST_F(ArmatureTest, FilesRegisterOnceAndBadFilesLogOnce) {
    LogCapture log;
    auto* manager = ArmatureDataManager::getInstance();
    EXPECT_TRUE(manager->isFileRegistered(kFile));
    // Adding a registered file again counts as success, so callers need not check first.
    EXPECT_TRUE(manager->addArmatureFileInfo(kFile));
    const char* bad[] = {"armatures/bad.ExportJson", "armatures/no_list.ExportJson", "armatures/missing.ExportJson"};
    for (const char* file : bad) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(manager->addArmatureFileInfo(file));
        EXPECT_FALSE(manager->addArmatureFileInfo(file));
        EXPECT_EQ(log.count(file), 1);
        EXPECT_FALSE(manager->isFileRegistered(file));
    }
    // Six failed calls leave three lines, one for each file, and the second add of the good file
    // left none.
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_FALSE(Armature::create("broken")->isValid());
    EXPECT_FALSE(Armature::create("not_a_list")->isValid());
    // Removing the file forgets its armatures; ones alive keep their data.
    manager->removeArmatureFileInfo(kFile);
    EXPECT_FALSE(Armature::create("test_bubble")->isValid());
    // m_arm was created before the removal and can still start a movement, so an armature must not
    // depend on the manager's entry for its data.
    m_arm->getAnimation()->play("test_bubble_Remove");
    EXPECT_TRUE(m_arm->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, CyclicParentsAndEmptyMovementsDoNotHang) {
    LogCapture log;
    Armature* plain = Armature::create("plain");
    EXPECT_TRUE(plain->isValid());
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0, 0)); // from the file
    EXPECT_EQ(plain->getContentSize(), Size(40, 40));
    // A bone whose parent chain does not lead to a root is reported once and the armature remains
    // valid; following such a chain without a check would not end.
    EXPECT_EQ(log.count("no usable parent"), 1);
    m_scene->addChild(plain);
    listen(plain);
    plain->getAnimation()->play("once");
    step(2);
    // Start and complete both arrive in the first step, and the second step repeats neither: a
    // movement without length must not loop inside one update.
    EXPECT_EQ(m_events, (std::vector<std::string>{"1 start once", "1 complete once"}));
}

TEST_F(ArmatureTest, TintAndOpacityReachEveryDisplay) {
    m_arm->setColor(Color3B(255, 0, 128));
    m_arm->setOpacity(128);
    present_test::RecordingRenderer r;
    // The scene is visited with full opacity and white, so the colours recorded come from the
    // armature's own tint and opacity alone.
    m_scene->visit(r, AffineTransform::identity(), 255, Color3B::white());
    // Fatal because the loop below would pass on an empty list without checking anything.
    ASSERT_EQ(r.quads.size(), 2u);
    for (const auto& q : r.quads) EXPECT_EQ(q.color, Color4B(255, 0, 128, 128));
}

TEST_F(ArmatureTest, SceneDumpNamesArmatureAndMovement) {
    m_arm->getAnimation()->play("test_bubble_Static");
    std::string members;
    // The text is a fragment of JSON members, so it is searched for the two pairs instead of being
    // parsed as a document.
    m_arm->describe(members);
    EXPECT_NE(members.find("\"armature\":\"test_bubble\""), std::string::npos);
    EXPECT_NE(members.find("\"movement\":\"test_bubble_Static\""), std::string::npos);
}

} // namespace

TEST_F(ArmatureTest, FarOffTheViewAnArmatureIsLeftOutOfTheWalkNearItIsDrawn) {
    // A renderer that puts pixels on a screen skips an armature only when it is far off the
    // view (twice its size and more away); one that does not cull sees it wherever it is.
    struct CullingRecorder : present_test::RecordingRenderer {
        bool cullsOutsideView() const override { return true; }
    };
    const Size box = m_arm->getContentSize();
    // The positions below are multiples of the box, so an empty box would put the near cases on
    // the view's edge and test nothing.
    ASSERT_GT(box.width, 0.f);
    struct Case {
        Vec2 at;
        size_t quads; // for the culling renderer
    } cases[] = {
        {Vec2(300, 400), 2},                                      // on the view
        {Vec2(-box.width, 400), 2},                               // just off its left edge
        {Vec2(360, 1280 + 1.5f * box.height), 2},                 // a little above it
        {Vec2(360, 1280 + 4.f * std::max(box.width, box.height) + 200.f), 0}, // far above
        {Vec2(-3000, -3000), 0},
    };
    // With the 65 x 40 box centred on its position, x = -65 spans -97.5 to -32.5: wholly outside
    // the view, yet still drawn. The near case above is at 1280 + 60 = 1340, the far one at 1280 +
    // 260 + 200 = 1740.
    for (const Case& c : cases) {
        m_arm->setPosition(c.at);
        CullingRecorder culling;
        culling.setView(Vec2(0, 0), 1.f, Size(720, 1280));
        m_scene->visit(culling, AffineTransform::identity(), 255, Color3B::white());
        EXPECT_EQ(culling.quads.size(), c.quads) << c.at.x << "," << c.at.y;
        // The control: the same position on a renderer that does not cull must give both quads, so
        // a zero above comes from culling and not from an armature that failed to draw.
        present_test::RecordingRenderer all;
        all.setView(Vec2(0, 0), 1.f, Size(720, 1280));
        m_scene->visit(all, AffineTransform::identity(), 255, Color3B::white());
        EXPECT_EQ(all.quads.size(), 2u);
    }
}
