#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/SkillTable.h"

namespace engine {
template <class T> class SharedInstance;
}

/// A cached skill stock.
struct USER_SKILL {
    int count = 0; ///< uses owned
    int skill = 0; ///< skill number (index in the configuration's "skillitems")
};

/// The in-memory play globals shared by the menus and the play scene; coins and skill stocks
/// change only through it (SetUserGold(GetUserGold() + n)). Its creation loads the
/// configuration and the map points and, on the very first start, seeds the player record.
class GlobalData {
public:
    /// Created on first call: published first, then initData() runs.
    static GlobalData* sharedGlobalData();

    /// What the play globals ask of the game's sound: the first start switches the music and the
    /// effects on (the music starts then), a credited coin pack plays the effect "buy". The
    /// start-up handler installs the game's own (BGMControl::installPlayGlobalsSounds) before
    /// anything makes the play globals; unset ones do nothing.
    struct SoundHooks {
        std::function<void()> switchSoundsOn;
        std::function<void(const std::string&)> playEffect;
    };
    static SoundHooks& soundHooks();
    /// Start-up teardown (and tests, to start again on a fresh store).
    static void destroyInstance();

    /// Resets every field, loads "UI/ui_cfg.json", counts the level files, reads the map
    /// points, seeds the record on the first start and applies the "debug" unlock.
    void initData();

    // --- coins and skills, through the caches (every change is written through at once) ---
    int GetUserGold();
    void SetUserGold(int gold);
    int GetXXSkillNum(int skill);
    void SetXXSkillNum(int skill, int count);
    const std::vector<USER_SKILL>& getUserSkills() const { return m_userSkills; }

    /// Credits a bought coin pack ("tovrelline.coins1" .. "tovrelline.coins5"); any other
    /// identifier does nothing. A pack whose "shop" entry is missing credits nothing either.
    void ShopSuccess(const std::string& productId);
    /// Fills OpJni::globalsHooks(): a purchase the host reports is credited by ShopSuccess, a
    /// video reward takes the free-revive flag. The start-up handler calls it, as it installs
    /// the sound hooks.
    static void installHostHooks();

    // --- values handed between screens ---
    /// The map points' file (KelvoCSVData::filePath, set back to its default at each start).
    const std::string& getLevelPointFilePath() const;
    int getGiftBubbleNum() const { return m_giftBubbleNum; }
    void setGiftBubbleNum(int n) { m_giftBubbleNum = n; }
    bool getGiftShow() const { return m_giftShow; }
    void setGiftShow(bool on) { m_giftShow = on; }
    bool getGiftOrGame() const { return m_giftOrGame; }
    void setGiftOrGame(bool on) { m_giftOrGame = on; }
    /// Free-revive flag: the next video reward revives instead of crediting coins.
    bool getfreeFuhuo() const { return m_freeFuhuo; }
    void setfreeFuhuo(bool on) { m_freeFuhuo = on; }
    int getBuySkillType() const { return m_buySkillType; }
    void setBuySkillType(int skill) { m_buySkillType = skill; }
    /// The boosters picked in the level start dialog, one flag per slot of SkillTable::BOOSTERS.
    using BoosterPicks = std::array<bool, SkillTable::BOOSTER_SLOTS>;
    /// Hands the picked boosters out and clears them (the level takes them once).
    BoosterPicks getSlectedUiSkill();
    void setSlectedUiSkill(const BoosterPicks& picks) { m_slectedUiSkill = picks; }
    void getCurrentGainScoreandStar(int& score, int& stars) const;
    void setCurrentGainScoreandStar(int score, int stars);
    bool getGameWin() const { return m_gameWin; }
    void setGameWin(bool win) { m_gameWin = win; }
    int getGameResut() const { return m_gameResut; }
    void setGameResut(int n) { m_gameResut = n; }

    // --- screen layout, set by the start-up handler ---
    /// 4 fixed width (tall screens), 3 fixed height; 5 before start-up.
    int getResolutionPolicy() const { return m_resolutionPolicy; }
    void setResolutionPolicy(int policy) { m_resolutionPolicy = policy; }
    /// Width of the 720-unit play column: the visible width with the fixed-width policy, else 720.
    float getDesignWidth() const { return m_designWidth; }
    void setDesignWidth(float w) { m_designWidth = w; }
    /// The fixed-height policy is in force: the play column is centred on a wider screen.
    bool getFixedHeightLayout() const { return m_fixedHeightLayout; }
    void setFixedHeightLayout(bool on) { m_fixedHeightLayout = on; }

    /// Number of level files counted at creation.
    int getLevelFileCount() const { return m_levelFileCount; }

private:
    friend class engine::SharedInstance<GlobalData>;
    GlobalData() = default;
    void resetFields();
    void seedFirstStart(int mapPoints);
    USER_SKILL* findSkill(int skill);

    int m_giftBubbleNum = 0;
    bool m_giftShow = false;
    bool m_giftOrGame = false;
    bool m_freeFuhuo = false;
    int m_buySkillType = 0;
    BoosterPicks m_slectedUiSkill{};
    int m_currentGainScore = 0, m_currentGainStar = 0;
    bool m_gameWin = false;
    int m_gameResut = 0;
    int m_resolutionPolicy = 5;
    float m_designWidth = 720.f;
    bool m_fixedHeightLayout = false;
    int m_userGold = -1;
    std::vector<USER_SKILL> m_userSkills;
    int m_levelFileCount = 0;
};
