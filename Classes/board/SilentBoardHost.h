/*
 * Lets a board run on its own by meeting each host call with a fixed reply or an empty body; the
 * overrides keep no state, so events reported here never alter a later answer, and only the goal
 * type comes from shared level data.
 */
#pragma once
#include "board/BoardHost.h"
#include "data/KelvoJsonData.h"
#include "engine/base/Size.h"

/// Answers for a board that no play layer hosts: unlimited shots, no goal, silence.
class SilentBoardHost : public BoardHost {
public:
    void reduceBubble(int) override {}
    // Stays at 99 however often reduceBubble is called, so a shot count never runs out.
    int getLaveBubbleNum() const override { return 99; }
    bool isGameWin() const override { return false; }
    bool isAcceptInput() const override { return true; }
    int getGainGoalNum() const override { return 0; }
    // One, not zero, keeps the goal open: 0 gained of 1 stays short, while 0 of 0 would already
    // compare as reached.
    int getGoalNumber() const override { return 1; }
    // Read afresh on each call, so the answer follows whatever level the shared data holds at that
    // moment.
    int getGoalType() const override { return KelvoJsonData::getInstance()->levelType; }
    void sureRemoveBubble(Circles*) override {}
    void showRemoveBubble(Circles*) override {}
    void popStarNumber() override {}
    void gameOver() override {}
    bool useMaoQiuTool() override { return false; }
    void addScore(int, const engine::Vec2&, Circles*) override {}
    void addBigScore(int, const engine::Vec2&) override {}
    void gameComb(int) override {}
    // Zero height adds nothing to the bot's scroll check: a scroll offset of -20 gives -20 + 0 +
    // 30 = 10, above its slack of 2.
    engine::Size getUpPannelSize() const override { return engine::Size(0.f, 0.f); }
    void musicComplete() override {}
    void musicBubbleRemove() override {}
    void musicShotNotRemove() override {}
    void musicBubbleDownToBucket() override {}
    void musicCollideMao(engine::Node*) override {}
    void musicCollodeBucket() override {}
    void musicRockRemove() override {}
    void musicLightBubbleSpark() override {}
    void musicFireEndBubbleSpark() override {}
    void musicBlackHoleBlast() override {}
    void musicBombExplode() override {}
    void musicFlameBubble() override {}
    void musicShotLaveBubble() override {}
    void musicGemBreak() override {}
    void musicCatSave() override {}
    void musicBubbleHitWall() override {}
    void musicSwitchBubble() override {}
    void musicMaoRemove() override {}
    void musicBubbleDropInBlackHole() override {}
};
