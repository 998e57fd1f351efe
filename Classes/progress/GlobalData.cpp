/*
 * Keeps coins and skill stocks in memory in front of the stored player record, and carries
 * short-lived values from one screen to the next. Creating the object runs initData, which resets
 * the fields, loads the configuration, counts level files and map points, then seeds a new record
 * through the same setters that play uses later. The coin and skill setters write to UserData
 * first and cache what it reads back, so both hold the same number. Sounds and purchases are
 * reached through hooks; the sound hooks have to be set before the object is first asked for,
 * because seeding calls one.
 */
#include "progress/GlobalData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "data/KelvoCSVData.h"
#include "data/UiConfigDec.h"
#include "engine/base/SharedInstance.h"
#include "engine/events/NotificationCenter.h"
#include "platform/OpJni.h"
#include "progress/UserData.h"

namespace {

// Ties a store product to the notification and the event sent once it is credited. The coin amount
// is not kept here: it is the "shop" entry at the same index.
struct CoinPack {
    const char* productId;
    const char* notification;
    const char* event;
};

// Store products in the order of the configuration's "shop" list.
const CoinPack kCoinPacks[] = {
    {"tovrelline.coins1", "shop_099_msg", "shop_1"},  {"tovrelline.coins2", "shop_499_msg", "shop_2"},
    {"tovrelline.coins3", "shop_999_msg", "shop_3"},  {"tovrelline.coins4", "shop_1999_msg", "shop_4"},
    {"tovrelline.coins5", "shop_4999_msg", "shop_5"},
};

// Both sides come from files a player can edit (the store, the configuration): the sum stays
// in the int range instead of overflowing.
int addClamped(int a, int b) {
    // Widened before adding: INT_MAX + 1 becomes 2147483648 here and is clamped back to
    // 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

} // namespace

GlobalData* GlobalData::sharedGlobalData() {
    // Published before initData: what initData calls may ask for this object again.
    return engine::SharedInstance<GlobalData>::get([](GlobalData& data) { data.initData(); });
}

void GlobalData::destroyInstance() { engine::SharedInstance<GlobalData>::destroy(); }

// The hooks live outside the GlobalData instance, so they can be filled before it exists and they
// outlast destroyInstance.
GlobalData::SoundHooks& GlobalData::soundHooks() {
    static SoundHooks hooks;
    return hooks;
}

const std::string& GlobalData::getLevelPointFilePath() const { return KelvoCSVData::filePath(); }

// m_levelFileCount is not reset here; initData assigns it right afterwards.
void GlobalData::resetFields() {
    KelvoCSVData::setFilePath(KelvoCSVData::DEFAULT_FILE);
    m_giftBubbleNum = 0;
    m_giftShow = false;
    m_giftOrGame = false;
    m_freeFuhuo = false;
    m_buySkillType = 0;
    m_slectedUiSkill = {};
    m_currentGainScore = m_currentGainStar = 0;
    m_gameWin = false;
    m_gameResut = 0;
    m_resolutionPolicy = 5;
    m_designWidth = 720.f;
    m_fixedHeightLayout = false;
    // Marks the coin cache as unread: GetUserGold goes to the record for any value of 0 or less.
    m_userGold = -1;
    m_userSkills.clear();
}

void GlobalData::initData() {
    resetFields();
    auto* config = UiConfigDec::getInstance();
    config->InitUiConfig("UI/ui_cfg.json");
    // Has to be known before seeding, which unlocks level 1 only when at least one level file was
    // counted.
    m_levelFileCount = config->getMaxConfigLevel("LeveMesag/Level_%d.json");

    auto* points = KelvoCSVData::ShareLevelMapData();
    points->initData(KelvoCSVData::filePath());
    const int mapPoints = static_cast<int>(points->GetUserLevelData().size());
    auto* record = UserData::sharedUserData();
    // One write of the store for what a start records (the whole seeding on the first one);
    // the seeding's "inited" mark goes in with it.
    record->holdFlushes();
    // On later starts the stored count only grows: with 100 stored, 120 map points raise it to
    // 120, while 80 leave it at 100.
    if (record->GetDesignLevelNum() < mapPoints) record->SetDesignLevelNum(mapPoints);
    if (!record->GetLevelDataInited()) seedFirstStart(mapPoints);
    record->releaseFlushes();

    // Comes after the seeding, whose own unlock would otherwise overwrite this one. The smaller
    // count wins: 40 level files and 35 map points unlock level 35.
    if (config->debug) record->SetUnlockLevel(std::min(m_levelFileCount, mapPoints), true);
}

void GlobalData::seedFirstStart(int mapPoints) {
    auto* record = UserData::sharedUserData();
    auto* config = UiConfigDec::getInstance();
    record->SetDesignLevelNum(mapPoints);
    // Both ends are included, so 3 map points clear levels 0, 1, 2 and 3.
    for (int level = 0; level <= mapPoints; ++level) {
        record->SetLevelScore(level, 0);
        record->SetLevelStarNum(level, 0);
    }
    SetUserGold(config->initgold);
    for (const auto& s : config->initskill) SetXXSkillNum(s.skillth, s.num);
    record->SetUnlockLevel(m_levelFileCount > 0 ? 1 : 0, true);
    if (const auto& switchOn = soundHooks().switchSoundsOn) switchOn();
    // Set last: a seeding cut short before this line leaves the mark unset, and the next start
    // seeds again.
    record->SetLevelDataInited(true);
}

int GlobalData::GetUserGold() {
    // A player with 0 coins reads the store each time; that is how the cache is meant to work.
    if (m_userGold <= 0) m_userGold = UserData::sharedUserData()->GetUserGold();
    return m_userGold;
}

void GlobalData::SetUserGold(int gold) {
    auto* record = UserData::sharedUserData();
    record->SetUserGold(gold);
    m_userGold = record->GetUserGold();
}

// Null when the skill is not cached yet. The pointer aims into m_userSkills, so adding an entry
// can invalidate it; use it before any push_back.
USER_SKILL* GlobalData::findSkill(int skill) {
    auto it = std::find_if(m_userSkills.begin(), m_userSkills.end(), [skill](const USER_SKILL& s) { return s.skill == skill; });
    return it == m_userSkills.end() ? nullptr : &*it;
}

// The first request for a skill reads the record and caches the answer, 0 included. Later ones
// never look at the record again, so a stock written straight to UserData would go unnoticed.
int GlobalData::GetXXSkillNum(int skill) {
    if (USER_SKILL* s = findSkill(skill)) return s->count;
    USER_SKILL entry;
    entry.skill = skill;
    entry.count = UserData::sharedUserData()->GetXXSkillNum(skill);
    m_userSkills.push_back(entry);
    return entry.count;
}

void GlobalData::SetXXSkillNum(int skill, int count) {
    auto* record = UserData::sharedUserData();
    record->SetXXSkillNum(skill, count);
    const int stored = record->GetXXSkillNum(skill);
    if (USER_SKILL* s = findSkill(skill)) {
        s->count = stored;
    } else {
        USER_SKILL entry;
        entry.skill = skill;
        entry.count = stored;
        m_userSkills.push_back(entry);
    }
}

// The hooks look the object up when they run instead of holding a pointer, so they still work
// after destroyInstance.
void GlobalData::installHostHooks() {
    auto& hooks = OpJni::globalsHooks();
    hooks.creditPurchase = [](const std::string& productId) { sharedGlobalData()->ShopSuccess(productId); };
    hooks.takeFreeRevive = [] {
        GlobalData* globals = sharedGlobalData();
        if (!globals->getfreeFuhuo()) return false;
        // Cleared as it is taken, so setting the flag once grants one revive.
        globals->setfreeFuhuo(false);
        return true;
    };
}

void GlobalData::ShopSuccess(const std::string& productId) {
    const auto& shop = UiConfigDec::getInstance()->shop;
    for (size_t k = 0; k < std::size(kCoinPacks); ++k) {
        const CoinPack& pack = kCoinPacks[k];
        // The position of the match also picks the price entry: "tovrelline.coins2" matches at k =
        // 1 and pays shop[1].goldnumber.
        if (productId != pack.productId) continue;
        // A pack without its "shop" entry is not credited (nothing to credit, nothing to announce).
        if (k >= shop.size()) return;
        // Credited before the notification goes out, so a listener that asks for the balance gets
        // the new one.
        SetUserGold(addClamped(GetUserGold(), shop[k].goldnumber));
        engine::NotificationCenter::getInstance()->postNotification(pack.notification);
        if (const auto& play = soundHooks().playEffect) play("buy");
        OpJni::onEvent(pack.event, pack.event, 1);
        return;
    }
}

GlobalData::BoosterPicks GlobalData::getSlectedUiSkill() {
    const BoosterPicks picks = m_slectedUiSkill;
    m_slectedUiSkill = {};
    return picks;
}

void GlobalData::getCurrentGainScoreandStar(int& score, int& stars) const {
    score = m_currentGainScore;
    stars = m_currentGainStar;
}

void GlobalData::setCurrentGainScoreandStar(int score, int stars) {
    m_currentGainScore = score;
    m_currentGainStar = stars;
}
