/*
 * Forwards the board's calls to the play layer and the parts it hands out, so the board depends
 * only on the BoardHost interface. Questions about shots and the goal are read from the referee,
 * while actions such as reduceBubble or gameOver go to the layer. Scoring calls update the score
 * keeper before anything is shown. The layer reference is the only state held here, so each answer
 * is as current as the part that gives it.
 */
#include "play/PlayBoardHost.h"

#include "kit/BGMControl.h"
#include "platform/OpJni.h"
#include "play/CirsetOutLayer.h"
#include "play/PlayHud.h"
#include "play/ScorePopups.h"

namespace {

void playEffect(const char* name) { BGMControl::sharedSoundControl()->playEffect(name); }

} // namespace

void PlayBoardHost::reduceBubble(int n) { m_layer.reduceBubble(n); }
int PlayBoardHost::getLaveBubbleNum() const { return m_layer.referee().getLaveBubbleNum(); }
bool PlayBoardHost::isGameWin() const { return m_layer.referee().isGameWin(); }
// Only the pause lock decides this: a level already won still accepts input as far as this answer
// goes, so a caller that cares must ask isGameWin as well.
bool PlayBoardHost::isAcceptInput() const { return !m_layer.referee().isPauseLocked(); }
int PlayBoardHost::getGainGoalNum() const { return m_layer.referee().getGainGoalNum(); }
int PlayBoardHost::getGoalNumber() const { return m_layer.referee().getGoalNumber(); }
int PlayBoardHost::getGoalType() const { return m_layer.referee().getGoalType(); }
void PlayBoardHost::sureRemoveBubble(Circles* bubble) { m_layer.sureRemoveBubble(bubble); }
void PlayBoardHost::showRemoveBubble(Circles* bubble) { m_layer.showRemoveBubble(bubble); }
void PlayBoardHost::popStarNumber() { m_layer.popStarNumber(); }
void PlayBoardHost::bubbleCutLoose(Circles* bubble) { m_layer.bubbleCutLoose(bubble); }
void PlayBoardHost::gameOver() { m_layer.gameOver(); }
bool PlayBoardHost::useMaoQiuTool() { return m_layer.useMaoQiuTool(); }

void PlayBoardHost::addScore(int points, const engine::Vec2& point, Circles* bubble) {
    (void)bubble;
    // The pop-up shows the number the score keeper returns, not the points passed in, so the
    // keeper has to run first. The pop-ups must exist by then, as the pointer is not checked.
    m_layer.popups()->showPoints(m_layer.scoreKeeper().addScore(points), point, false);
}

void PlayBoardHost::addBigScore(int points, const engine::Vec2& point) {
    m_layer.scoreKeeper().addBigScore(points);
    // Unlike addScore, the pop-up shows the points exactly as passed in; the last argument, true
    // here and false there, tells the two kinds apart.
    m_layer.popups()->showPoints(points, point, true);
}

void PlayBoardHost::gameComb(int count) {
    m_layer.scoreKeeper().setComboCount(count);
    // The sound belongs to a count of exactly 5: a call with 6 is silent, though the count is
    // still stored and shown.
    if (count == 5) playEffect("5combo");
    m_layer.combos().show(count);
}

engine::Size PlayBoardHost::getUpPannelSize() const {
    // Without a HUD the size is a default one, so the board can ask before the HUD is there.
    return m_layer.hud() ? m_layer.hud()->getUpPannelSize() : engine::Size();
}

void PlayBoardHost::musicComplete() { playEffect("complete"); }
void PlayBoardHost::musicBubbleRemove() { playEffect("eliminate"); }
void PlayBoardHost::musicShotNotRemove() { playEffect("noeliminate"); }
void PlayBoardHost::musicBubbleDownToBucket() { playEffect("b_drop_green"); }
void PlayBoardHost::musicCollideMao(engine::Node* ball) {
    (void)ball;
    playEffect("b_hit_maoqiu1");
}
void PlayBoardHost::musicCollodeBucket() { playEffect("canhit"); }
void PlayBoardHost::musicRockRemove() { playEffect("rock"); }
void PlayBoardHost::musicLightBubbleSpark() { playEffect("lightning"); }
void PlayBoardHost::musicFireEndBubbleSpark() { playEffect("fire_end"); }
void PlayBoardHost::musicBlackHoleBlast() { playEffect("blackhole"); }
void PlayBoardHost::musicBombExplode() {
    playEffect("bomb");
    OpJni::onEvent("prop_bomb", "prop_bomb", 1);
}
void PlayBoardHost::musicFlameBubble() {
    playEffect("fire");
    OpJni::onEvent("prop_fire", "prop_fire", 1);
}
void PlayBoardHost::musicShotLaveBubble() { playEffect("bonus"); }
void PlayBoardHost::musicGemBreak() { playEffect("gembreak"); }
void PlayBoardHost::musicCatSave() { playEffect("catsave"); }
void PlayBoardHost::musicBubbleHitWall() { playEffect("wallhit"); }
void PlayBoardHost::musicSwitchBubble() { playEffect("switch"); }
