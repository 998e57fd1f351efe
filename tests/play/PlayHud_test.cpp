// The HUD and the level card on a bare layer: no play layer, no board; they show what a
// referee, a score keeper and the skill slots hold, with the real layout and configuration.
#include <gtest/gtest.h>

#include <string>

#include "PlayTestSupport.h"
#include "data/GameNumbers.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/TextAtlas.h"
#include "play/AttemptReferee.h"
#include "play/LevelCard.h"
#include "play/PlayHud.h"
#include "play/ScoreKeeper.h"
#include "play/SkillSlots.h"
#include "progress/GlobalData.h"

namespace {

using play_test::PlayTest;

// Depth-first search that tests the root before its children, so the first match in tree order
// wins if a name occurs twice. A null root or an unknown name gives null, which lets the tests use
// it to show that a node is gone.
engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findNamed(child, name)) return found;
    return nullptr;
}

// Each step passes a fixed 1/60 s to the director whatever the real clock says, so 60 frames stand
// for one second of game time.
void runFrames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

// The layer under test hangs in the scene handed to the director, so runFrames drives the nodes
// and timed actions put on it. The fixture keeps a plain pointer to the layer and never frees it.
class PlayHudTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        m_layer = engine::Layer::create();
        scene->addChild(m_layer);
        engine::Director::getInstance()->runWithScene(scene);
    }
    engine::Layer* m_layer = nullptr;
};

TEST_F(PlayHudTest, TheHudShowsTheCountsItIsGivenAndSaysWhatAMetGoalLacks) {
    PlayHud hud;
    int skillTouches = 0, buttonTouches = 0;
    hud.build(
        m_layer, nullptr, [&](engine::Widget*, engine::TouchEventType) { ++skillTouches; },
        [&](engine::Widget*, engine::TouchEventType) { ++buttonTouches; }, nullptr);
    SkillSlots skills;
    skills.readSlots();
    // The stocks are keyed by skill, not by slot, so the slots are read first to learn which skill
    // each one holds. refreshStocks then has to follow, to take up the numbers written here: 4 for
    // slot 1, none for slot 2.
    GlobalData::sharedGlobalData()->SetXXSkillNum(skills.skillOf(1), 4);
    GlobalData::sharedGlobalData()->SetXXSkillNum(skills.skillOf(2), 0);
    skills.refreshStocks();
    AttemptReferee referee;
    referee.begin(GoalType::BUBBLES, 2, 7);
    ScoreKeeper score;
    score.begin(1000, 2000, 3000, false);
    score.addBigScore(400);

    referee.countDecided();
    referee.countLaunched();
    referee.addArrived(1);
    hud.refresh(referee, score, skills, PlayHud::GoalLook{});
    // This pointer is read again after the second refresh, so refresh must rewrite the same label
    // and not replace it.
    auto* count = dynamic_cast<engine::Label*>(findNamed(m_layer, PlayHud::GOAL_COUNT));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "1 / 2");
    auto* scoreLabel = dynamic_cast<engine::TextAtlas*>(hud.getWidget("main_score"));
    ASSERT_NE(scoreLabel, nullptr);
    EXPECT_EQ(scoreLabel->getString(), "400");
    EXPECT_EQ(hud.getLaveBubbleLabel()->getString(), "7");
    EXPECT_TRUE(hud.getWidget("main_skill1_num")->isVisible());
    EXPECT_FALSE(hud.getWidget("main_skill1_bt")->isVisible());
    EXPECT_FALSE(hud.getWidget("main_skill2_num")->isVisible()) << "no stock: the buy button instead";
    EXPECT_TRUE(hud.getWidget("main_skill2_bt")->isVisible());
    EXPECT_EQ(hud.getHintText(), "") << "the goal is not met yet";

    // The goal is met below one star with shots left: the line says how many points are missing.
    referee.countDecided();
    referee.countLaunched();
    // The second arrival brings the count to 2 of 2, and the referee announces that through the
    // return value of this very call.
    ASSERT_EQ(referee.addArrived(1), AttemptReferee::Step::StartFinishing);
    hud.refresh(referee, score, skills, PlayHud::GoalLook{});
    EXPECT_EQ(count->getString(), "2 / 2");
    // The first star stands at 1000 and the score at 400, hence 600 missing. Adding exactly 600
    // below clears the line, so reaching the threshold is enough.
    EXPECT_EQ(hud.getHintText(), "Need 600 more points for a star");
    score.addBigScore(600);
    hud.refresh(referee, score, skills, PlayHud::GoalLook{});
    EXPECT_EQ(hud.getHintText(), "");
    EXPECT_EQ(score.getStarsFlying(), 1) << "the first star's flight began";

    // The buttons call back what they were given.
    engine::Widget* pause = hud.getWidget("main_pause_bt");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getTag(), PlayHud::TAG_BT_PAUSE);
    // The slots' tags run on from TAG_SKILL1, so slot 3 carries TAG_SKILL1 + 2.
    EXPECT_EQ(hud.getWidget("main_skill3_pic")->getTag(), PlayHud::TAG_SKILL1 + 2);
    // Building and refreshing the HUD must fire neither callback by themselves.
    EXPECT_EQ(skillTouches + buttonTouches, 0);
}

TEST_F(PlayHudTest, TheLevelCardSaysTheGoalAndFadesWhenItsTimeIsUp) {
    UserData::sharedUserData()->currentLevel = 3;
    LevelCard card;
    // The numbers exercise the wording: 2 gives the plural "gems", 1 the singular "shot", and
    // 12500 needs a thousands comma.
    card.show(m_layer, {"", GoalType::GEMS, 2, 1, 12500});
    engine::Node* node = findNamed(m_layer, LevelCard::LEVEL_CARD);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(card.getNode(), node);
    // A label that is absent or of another type reads as "(none)", so the comparison fails with a
    // readable text instead of a null dereference.
    auto text = [&](const char* name) {
        auto* label = dynamic_cast<engine::Label*>(findNamed(node, name));
        return label ? label->getString() : std::string("(none)");
    };
    EXPECT_EQ(text("level_card_goal"), "Drop 2 gems");
    EXPECT_EQ(text("level_card_shots"), "1 shot");
    EXPECT_EQ(text("level_card_star"), "One star at 12,500 points");
    EXPECT_EQ(findNamed(node, "level_card_goal_pic"), nullptr) << "no goal picture, no icon";
    card.show(m_layer, {"", GoalType::GEMS, 2, 1, 12500});
    EXPECT_EQ(card.getNode(), node) << "one card";

    card.hideLater();
    // One second passes here and four more below, so the card has to leave between one and five
    // seconds after hideLater.
    runFrames(60);
    EXPECT_EQ(findNamed(m_layer, LevelCard::LEVEL_CARD), node) << "still read after one second";
    runFrames(4 * 60);
    // The card must drop its own pointer when the node goes. From here on the test looks the node
    // up by name and leaves the old pointer alone.
    EXPECT_EQ(card.getNode(), nullptr);
    EXPECT_EQ(findNamed(m_layer, LevelCard::LEVEL_CARD), nullptr);
    card.hide(); // gone: nothing to do
}

} // namespace
