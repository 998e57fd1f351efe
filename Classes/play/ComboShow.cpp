/*
 * Turns the configured combo entries into armatures on stage and drives their movements from the
 * combo count. A build call reads the configuration, creates and places the armatures and keeps
 * one record for each in comboNumbers or comboArms. A show call passes those records and the count
 * to PlayRules, which decides what plays, and then restarts the armatures it names. Until build
 * has filled the lists, show has nothing to play.
 */
#include "play/ComboShow.h"

#include <string>

#include "data/UiConfigDec.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelAtlas.h"
#include "play/PlayRules.h"

void ComboShow::build(engine::Node* layer, engine::Node* underlay) {
    comboNumbers.clear();
    comboArms.clear();
    const UiConfigDec* cfg = UiConfigDec::getInstance();
    // Registered before the loops below, because Armature::create looks its armature up by name in
    // what has been loaded.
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
        // The first font with the same th wins. Without a match the armature still goes on stage,
        // only without a count label.
        for (const COMBOFONT& f : cfg->ComboFont)
            if (f.th == p.th) {
                font = &f;
                break;
            }
        if (font) {
            engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(p.num) + p.addstr, font->picpath,
                                                                   font->width, font->heigh, '0');
            label->setScale(p.scalx, p.scaly);
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // Without that bone entry.label stays null; show then skips the text and still plays
            // the movement.
            if (engine::Bone* bone = arm->getBone(p.exchangebone)) {
                // Centred on the bone's origin, where the slot picture it replaces was centred: an
                // offset here would be turned by the bone's rotation and land the count on the word.
                label->setPosition(0.f, 0.f);
                label->setRotation(90.f);
                // Index 0 is both the place filled and the place switched to, so the two calls
                // must agree.
                bone->addDisplay(label, 0);
                bone->changeDisplayWithIndex(0, true);
                entry.label = label;
            }
        }
        // The offsets are fractions of the visible size: 0.5 on a width of 640 gives x = 320.
        arm->setPosition(visible.width * p.persetx, visible.height * p.persety);
        layer->addChild(arm);
        comboNumbers.push_back(entry);
    }

    for (const COMBOARMPARAM& p : cfg->ComboArmParam) {
        COMBOARMWITHHIT entry;
        entry.num = p.num;
        entry.current = p.current;
        entry.armname = p.armname;
        entry.displayname = p.displayname;
        engine::Armature* arm = engine::Armature::create(p.armname);
        entry.armature = arm;
        arm->setPosition(visible.width * p.persetx, visible.height * p.persety);
        // The pop stays on the play layer even when there is an underlay. Other current entries go
        // beneath it, or to the play layer at order 0 when underlay is null.
        if (p.current && p.armname != "qev_comboFX_pop" && underlay)
            underlay->addChild(arm);
        else if (p.current)
            layer->addChild(arm, p.armname == "qev_comboFX_pop" ? Z_COMBO_POP : 0);
        else
            layer->addChild(arm, Z_COMBO_UNDER_BOARD); // the side flames stay beneath the bubbles and the aim line
        arm->getAnimation()->play(p.armname + "_add");
        entry.addPlayed = true;
        entry.hitShown = false;
        comboArms.push_back(entry);
    }
}

void ComboShow::show(int n) {

    // Built in the order of comboNumbers, so the index picked from nums is valid for the records
    // too; a negative pick leaves the numbers alone.
    std::vector<int> nums;
    nums.reserve(comboNumbers.size());
    for (const COMBOFONTWITHHIT& e : comboNumbers) nums.push_back(e.num);
    const int pick = PlayRules::comboNumberIndex(nums, n);
    if (pick >= 0) {
        COMBOFONTWITHHIT& e = comboNumbers[static_cast<size_t>(pick)];
        if (e.armature) {
            if (e.label) e.label->setString(std::to_string(n) + e.addstr);
            e.armature->getAnimation()->stop();
            e.armature->getAnimation()->play(e.displayname);
        }
    }

    // Armatures without a step in the result keep the movement they are in. A hit plays
    // displayname; otherwise the name is composed, as in "qev_comboFX_pop_add".
    for (const PlayRules::ComboArmPlay& play : PlayRules::comboArmsStep(comboArms, n)) {
        COMBOARMWITHHIT& e = comboArms[play.index];
        e.armature->getAnimation()->stop();
        e.armature->getAnimation()->play(play.hit ? e.displayname : e.armname + "_add");
    }
}
