// The play layer's scoring: points with the combo and the double-score booster, score pop-ups,
// stars with their flights and the star bar, and the combo animations.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/BGMControl.h"
#include "app/CirSetOutScene.h"
#include "data/GameNumbers.h"
#include "data/UiConfigDec.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "play/CirsetOutLayer.h"
#include "play/PlayRules.h"
#include "progress/GlobalData.h"

namespace {

// Clamps each part before narrowing it to a byte, so 300 becomes 255 and does not wrap round to
// 44.
engine::Color3B rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return engine::Color3B(c(r), c(g), c(b));
}

/// A pop-up grows to this much of its size, then shrinks back, before it rises; a big one (at a
/// jar) less, so that neighbouring jars' pop-ups never touch.
constexpr float POP_SCALE = 1.5f, BIG_POP_SCALE = 1.2f;

} // namespace

float CirsetOutLayer::clampedLabelX(const engine::Vec2& at, float widestWidth) const {
    // Pop-ups near a side wall (the jars at the edges, a bubble in the first column) are moved
    // in just far enough that the whole number stays on screen, even at its widest.
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // Both screen edges are brought into this layer's space, because the point to be clamped is
    // given there.
    const float left = convertToNodeSpace(origin).x;
    const float right = convertToNodeSpace(origin + engine::Vec2(visible.width, 0.f)).x;
    const float half = widestWidth / 2.f;
    // A number at least as wide as the screen is centred. This also keeps the bounds of the clamp
    // below in order.
    if (right - left <= 2.f * half) return (left + right) / 2.f;
    // With edges at 0 and 640 and a number 120 wide, a point at 30 moves to 60, while one at 300
    // stays.
    return std::clamp(at.x, left + half, right - half);
}

// The combo count comes from the last gameComb call, so that call must come before the points it
// should raise. The pop-up shows the raised value, the same one that goes into the score.
void CirsetOutLayer::addScore(int points, const engine::Vec2& point, Circles* bubble) {
    (void)bubble;
    const int value = PlayRules::comboScore(points, comboCount, m_skills.boosterDoubleScore);
    score = addPoints(score, value);
    showPoints(value, point, false);
}

// These points are added as given: neither the combo nor the double-score booster changes them.
void CirsetOutLayer::addBigScore(int points, const engine::Vec2& point) {
    score = addPoints(score, points);
    showPoints(points, point, true);
}

// Shows points as a rising number, or adds them to one still fresh under the same key. Ordinary
// points share key 0; a big one gets its key from its slot on the board, so column 2, row 3 gives
// 1 + 128 + 3 + 32 = 164. Returns null when no style fits the value.
engine::LabelAtlas* CirsetOutLayer::showPoints(int value, const engine::Vec2& point, bool big) {
    const int64_t now = engine::Clock::nowMs();
    // Labels remove themselves when their animation ends. Entries whose label has left the scene
    // go first, so points are not merged into a number that is no longer visible.
    std::erase_if(m_popups, [](const ScorePopup& p) { return !p.label || !p.label->getParent(); });
    // Ordinary points belong to the combo under way; big ones to their jar or fluff ball.
    const int key = big ? 1 + static_cast<int>(std::floor(point.x / POPUP_SLOT_W)) * 64 +
                              static_cast<int>(std::floor(point.y / POPUP_SLOT_H)) + 32
                        : 0;
    ScorePopup* shown = nullptr;
    for (ScorePopup& p : m_popups) {
        // The time is counted from the last addition, not from the first, so a quick run of points
        // keeps feeding one number and a pause longer than POPUP_MERGE_MS starts a new one.
        if (p.key != key || now - p.lastMs > POPUP_MERGE_MS) continue;
        p.total = addPoints(p.total, value);
        p.lastMs = now;
        // The label is replaced and not just given new text, because style and size depend on the
        // total. After 100 and 50 a fresh "150" pops up at the place of the first points, and its
        // animation starts again.
        p.label->removeFromParent();
        p.label = makeScoreLabel(p.total, p.point, big);
        shown = &p;
        break;
    }
    if (!shown) {
        ScorePopup p;
        p.label = makeScoreLabel(value, point, big);
        if (!p.label) return nullptr;
        p.key = key;
        p.total = value;
        p.lastMs = now;
        p.point = point;
        p.big = big;
        m_popups.push_back(p);
        // Taken after the push, so that it points at the stored entry and not at the local copy.
        shown = &m_popups.back();
    }
    // A merged total may have found no style. The box below reads the label, so this check must
    // come before it; the empty entry is dropped on the next call.
    if (!shown->label) return nullptr;
    // An older number still rising where the new one pops goes at once: numbers never overlap.
    auto box = [](const ScorePopup& p) {
        // The box is the number at the top of its pop, centred on its position: a label of 100 by
        // 30 at scale 1 takes 150 by 45, or 120 by 36 if it is big.
        const engine::Size s = p.label->getContentSize();
        const float pop = p.big ? BIG_POP_SCALE : POP_SCALE;
        const float w = s.width * std::fabs(p.label->getScaleX()) * pop, h = s.height * std::fabs(p.label->getScaleY()) * pop;
        return engine::Rect(p.label->getPositionX() - w / 2.f, p.label->getPositionY() - h / 2.f, w, h);
    };
    const engine::Rect mine = box(*shown);
    // Covered labels are only taken off the scene here. Their entries wait for the clean-up at the
    // start of the next call, since erasing inside this loop could leave shown pointing at the
    // wrong place.
    for (ScorePopup& p : m_popups)
        if (&p != shown && p.label && p.label->getParent() && box(p).intersectsRect(mine)) p.label->removeFromParent();
    return shown->label.get();
}

// Makes the number, adds it to the layer and starts an animation that ends by removing it, so
// callers need no clean-up of their own. The point is in board coordinates.
engine::LabelAtlas* CirsetOutLayer::makeScoreLabel(int value, const engine::Vec2& point, bool big) {
    const UiConfigDec* cfg = UiConfigDec::getInstance();
    const std::vector<SCOREPARAM>& styles = big ? cfg->bigscoreparam : cfg->scoreparam;
    // The style is chosen by the value itself through each style's socre; a negative index means
    // that none applies.
    const int i = PlayRules::scoreStyleIndex(
        styles.size(), [&](size_t k) { return styles[k].socre; }, value);
    if (i < 0) return nullptr;
    const SCOREPARAM& style = styles[static_cast<size_t>(i)];

    // The point comes in board coordinates; over a wide screen the board is shifted to the
    // middle, and so is the pop-up.
    const engine::Vec2 at = boardToLayer(point);

    // The atlas starts at the character '0', so the digits map straight onto its pictures.
    engine::LabelAtlas* label =
        engine::LabelAtlas::create(std::to_string(value), style.atlaspng, style.width, style.height, '0');
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float pop = big ? BIG_POP_SCALE : POP_SCALE;
    float fit = 1.f;
    const float widest = label->getContentSize().width * std::fabs(style.scalx) * pop;
    // Only big numbers are shrunk. One that would be 1.25 times the limit at its widest gets a fit
    // of 0.8, used on both axes below so that the digits keep their shape.
    if (big && widest > BIG_POPUP_MAX_WIDTH) fit = BIG_POPUP_MAX_WIDTH / widest;
    label->setScale(style.scalx * fit, style.scaly * fit);
    // The clamp gets the width at the top of the pop, so the number does not cross the screen edge
    // while it swells. The height is left as it is.
    label->setPosition(clampedLabelX(at, widest * fit), at.y);
    if (style.setcolor) label->setColor(rgb(style.colorr, style.colorg, style.colorb));
    addChild(label, Z_FLYING);
    // The second scaling undoes the first, as both are relative. A displaytime of 1 gives 0.2
    // seconds of pop, 0.7 of rising and 0.3 of fading, 1.2 in all.
    label->runAction(engine::Sequence::create({
        engine::EaseSineOut::create(engine::ScaleBy::create(0.1f, pop)),
        engine::EaseSineIn::create(engine::ScaleBy::create(0.1f, 1.f / pop)),
        engine::MoveBy::create(0.7f * style.displaytime, engine::Vec2(0.f, style.ydistance)),
        engine::FadeOut::create(0.3f * style.displaytime),
        engine::RemoveSelf::create(),
    }));
    return label;
}

// ---------------------------------------------------------------------------- stars

int CirsetOutLayer::getStarNum() const { return PlayRules::starNum(score, m_stars.starScore1, m_stars.starScore2, m_stars.starScore3); }

// Uses the same calculation as the ticks in addStarTicks, so the fill meets a tick exactly when
// the score reaches that star.
int CirsetOutLayer::getStarBarPercent() const {
    return PlayRules::starBarPercent(score, m_stars.starScore1, m_stars.starScore2, m_stars.starScore3);
}

void CirsetOutLayer::setScoreString(int value) { setWidgetText(m_scoreLabel, std::to_string(value)); }

// Starts the flight of each star that starsToStart names and moves the bar at once, without
// waiting for the flights. Star numbers count from 1, the armature array from 0. The shown flags
// are written back so that later calls know which stars have had their start.
void CirsetOutLayer::setStarShow() {
    bool shown[3] = {m_stars.starShown1, m_stars.starShown2, m_stars.starShown3};
    for (int star : PlayRules::starsToStart(score, m_stars.starScore1, m_stars.starScore2, m_stars.starScore3, shown))
        createStarArm(m_starArms[star - 1]);
    m_stars.starShown1 = shown[0];
    m_stars.starShown2 = shown[1];
    m_stars.starShown3 = shown[2];
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(m_progressBar))
        bar->setPercent(static_cast<float>(getStarBarPercent()));
}

// Counts the star as flying until starMoveCallback counts it down again; the early return takes
// its own count back. The two must stay balanced, or starsFlying would never return to zero.
void CirsetOutLayer::createStarArm(engine::Armature* star) {
    m_stars.starsFlying += 1;
    BGMControl::sharedSoundControl()->playEffect("starbegin");
    if (!star || !star->getParent()) {
        m_stars.starsFlying -= 1;
        return;
    }
    // The flight is computed around the star slot's anchor, where the star comes to rest.
    const engine::Vec2 rest = star->getParent()->getAnchorPointInPoints();
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // The flight is worked out with the rest point as origin, so rest is subtracted here and added
    // back to each path point below. With rest at (40, 40), a star at (100, -300) is passed as
    // (60, -340).
    const PlayRules::Flight f = PlayRules::starFlight(star->getPosition() - rest, visibleHeight);

    star->setVisible(true);
    engine::ArmatureAnimation* anim = star->getAnimation();
    // The picture changes on its own track: the first animation raises "to_fly" at the frame where
    // the flying one should take over, independently of the movement started below.
    anim->setFrameEventCallFunc([anim](engine::Bone*, const std::string& event, int, int) {
        if (event == "to_fly") anim->play("qev_goalStar_fly");
    });
    anim->play("qev_goalStar_add");

    // The callback holds its own reference, so the star still exists when the flight ends.
    engine::RefPtr<engine::Armature> keep(star);
    const engine::BezierConfig path{f.c1 + rest, f.c2 + rest, f.end + rest};
    // One second of swelling comes before the flight, so the star lands after 1 + f.duration
    // seconds. The scaling by 1.0 during the flight keeps the size reached.
    star->runAction(engine::Sequence::create({
        engine::EaseSineOut::create(engine::ScaleBy::create(1.0f, 1.1f)),
        engine::Spawn::create({engine::BezierTo::create(f.duration, path), engine::ScaleBy::create(f.duration, 1.0f)}),
        engine::CallFunc::create([this, keep]() { starMoveCallback(keep.get()); }),
    }));
}

// The count goes down even without a star, so starsFlying does not stay raised.
void CirsetOutLayer::starMoveCallback(engine::Armature* star) {
    BGMControl::sharedSoundControl()->playEffect("star_lighten");
    if (star) star->getAnimation()->play("qev_goalStar_get");
    m_stars.starsFlying -= 1;
}

engine::Vec2 CirsetOutLayer::getStarPosition(int star) const {
    // A star appears in the middle of the screen and flies up to its slot; the position is
    // given in the slot's own space, where the armature lives.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre = engine::Director::getInstance()->getVisibleOrigin() +
                                engine::Vec2(visible.width / 2, visible.height / 2);
    // A number outside 1 to 3 is treated like a missing slot, and the fallback is a point half a
    // screen below the origin.
    engine::Widget* slot = (star >= 1 && star <= 3) ? m_starSlots[star - 1] : nullptr;
    if (!slot) return engine::Vec2(0.f, -visible.height / 2);
    return slot->convertToNodeSpace(centre);
}

// ---------------------------------------------------------------------------- combos

void CirsetOutLayer::replaceComboBoneWithLabel() {
    // Both lists are rebuilt in the order of the configuration. gameComb later picks entries by
    // index, so the order must not change between filling and use.
    comboNumbers.clear();
    comboArms.clear();
    const UiConfigDec* cfg = UiConfigDec::getInstance();
    // The armature files have to be registered before the armatures in them are created by name
    // below.
    for (const COMBOARM& file : cfg->ComboArm) engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file.armpath);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (const COMBOFONTPARAM& p : cfg->ComboFontParam) {
        COMBOFONTWITHHIT entry;
        entry.num = p.num;
        entry.displayname = p.displayname;
        entry.addstr = p.addstr;
        engine::Armature* arm = engine::Armature::create(p.armname);
        entry.armature = arm;
        const COMBOFONT* font = nullptr;
        for (const COMBOFONT& f : cfg->ComboFont)
            if (f.th == p.th) {
                font = &f;
                break;
            }
        if (font) {
            // This text is only a start value; gameComb puts in the real count before each
            // showing.
            engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(p.num) + p.addstr, font->picpath,
                                                                   font->width, font->heigh, '0');
            label->setScale(p.scalx, p.scaly);
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // The entry keeps the label only if the bone exists to carry it. Otherwise entry.label
            // stays unset, and gameComb plays the animation without changing a number.
            if (engine::Bone* bone = arm->getBone(p.exchangebone)) {
                // Centred on the bone's origin, where the slot picture it replaces was centred: an
                // offset here would be turned by the bone's rotation and land the count on the word.
                label->setPosition(0.f, 0.f);
                label->setRotation(90.f);
                bone->addDisplay(label, 0);
                bone->changeDisplayWithIndex(0, true);
                entry.label = label;
            }
        }
        // The configured position is a share of the visible screen: 0.5 on a width of 640 gives
        // 320.
        arm->setPosition(visible.width * p.persetx, visible.height * p.persety);
        addChild(arm);
        comboNumbers.push_back(entry);
    }

    engine::Node* underlay = m_scene ? m_scene->getChildByName(CirSetOutScene::UNDERLAY_NAME) : nullptr;
    for (const COMBOARMPARAM& p : cfg->ComboArmParam) {
        COMBOARMWITHHIT entry;
        entry.num = p.num;
        entry.current = p.current;
        entry.armname = p.armname;
        entry.displayname = p.displayname;
        engine::Armature* arm = engine::Armature::create(p.armname);
        entry.armature = arm;
        arm->setPosition(visible.width * p.persetx, visible.height * p.persety);
        // Current flames go to the scene's underlay, except the pop effect, which needs its own
        // order in this layer. Without an underlay they fall back to this layer at order 0.
        if (p.current && p.armname != "qev_comboFX_pop" && underlay)
            underlay->addChild(arm);
        else if (p.current)
            addChild(arm, p.armname == "qev_comboFX_pop" ? Z_COMBO_POP : 0);
        else
            addChild(arm, Z_COMBO_UNDER_BOARD); // the side flames stay beneath the bubbles and the aim line
        arm->getAnimation()->play(p.armname + "_add");
        // Records that the "_add" animation has already been started, for the step that gameComb
        // takes through these entries.
        entry.addPlayed = true;
        entry.hitShown = false;
        comboArms.push_back(entry);
    }
}

// Stores the count that addScore uses, then updates the combo number and the flames to match. The
// sound belongs to a count of exactly 5 and is not repeated at 6.
void CirsetOutLayer::gameComb(int n) {
    comboCount = n;
    if (n == 5) BGMControl::sharedSoundControl()->playEffect("5combo");

    // Copied entry by entry, so the index picked from nums is also valid for comboNumbers.
    std::vector<int> nums;
    nums.reserve(comboNumbers.size());
    for (const COMBOFONTWITHHIT& e : comboNumbers) nums.push_back(e.num);
    const int pick = PlayRules::comboNumberIndex(nums, n);
    if (pick >= 0) {
        COMBOFONTWITHHIT& e = comboNumbers[static_cast<size_t>(pick)];
        if (e.armature) {
            // Writes n and not the entry's own num, as the entry picked may stand for other counts
            // too.
            if (e.label) e.label->setString(std::to_string(n) + e.addstr);
            e.armature->getAnimation()->stop();
            e.armature->getAnimation()->play(e.displayname);
        }
    }

    for (const PlayRules::ComboArmPlay& play : PlayRules::comboArmsStep(comboArms, n)) {
        COMBOARMWITHHIT& e = comboArms[play.index];
        // Stopping first makes the animation start from its beginning even when the same one is
        // still running. A hit plays displayname; otherwise the flame goes back to its "_add"
        // animation.
        e.armature->getAnimation()->stop();
        e.armature->getAnimation()->play(play.hit ? e.displayname : e.armname + "_add");
    }
}
