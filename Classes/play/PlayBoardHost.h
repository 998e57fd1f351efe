#pragma once
#include "board/BoardHost.h"

class CirsetOutLayer;

/// The board's host in a level: each call of the board, its bubbles, jars and rules goes to the
/// part of the play layer that answers it — the referee (shots, goal), the score keeper and its
/// pop-ups and combo animations, the HUD (its top panel's size) — or, for the sound cues, plays
/// its effect by name (three also send an analytics event). Events that touch the board, the
/// dialogs or several parts go to the play layer itself, which wires them.
///
/// Owned by the play layer (a member), which hands it to its board with
/// CircleMapLayer::setBoardHost; it lives exactly as long as the layer.
class PlayBoardHost final : public BoardHost {
public:
    explicit PlayBoardHost(CirsetOutLayer& layer) : m_layer(layer) {}

    // --- shots and goal ---
    void reduceBubble(int n) override;
    int getLaveBubbleNum() const override;
    bool isGameWin() const override;
    bool isAcceptInput() const override;
    int getGainGoalNum() const override;
    int getGoalNumber() const override;
    int getGoalType() const override;
    void sureRemoveBubble(Circles* bubble) override;
    void showRemoveBubble(Circles* bubble) override;
    void popStarNumber() override;
    void bubbleCutLoose(Circles* bubble) override;
    void gameOver() override;
    bool useMaoQiuTool() override;

    // --- scoring ---
    void addScore(int points, const engine::Vec2& point, Circles* bubble) override;
    void addBigScore(int points, const engine::Vec2& point) override;
    void gameComb(int count) override;

    // --- layout ---
    engine::Size getUpPannelSize() const override;

    // --- sound cues ---
    void musicComplete() override;
    void musicBubbleRemove() override;
    void musicShotNotRemove() override;
    void musicBubbleDownToBucket() override;
    void musicCollideMao(engine::Node* ball) override;
    void musicCollodeBucket() override;
    void musicRockRemove() override;
    void musicLightBubbleSpark() override;
    void musicFireEndBubbleSpark() override;
    void musicBlackHoleBlast() override;
    void musicBombExplode() override;
    void musicFlameBubble() override;
    void musicShotLaveBubble() override;
    void musicGemBreak() override;
    void musicCatSave() override;
    void musicBubbleHitWall() override;
    void musicSwitchBubble() override;
    /// These two have no sound of their own; their callers are kept as they are.
    void musicMaoRemove() override {}
    void musicBubbleDropInBlackHole() override {}

private:
    CirsetOutLayer& m_layer;
};
