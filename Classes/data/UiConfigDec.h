#pragma once
#include <array>
#include <string>
#include <vector>

#include "data/SkillTable.h"

namespace engine {
template <class T> class SharedInstance;
}

/// Records of the game configuration "UI/ui_cfg.json". Field names are the file's keys
/// (misspellings such as "socre" and "heigh" included). int fields come from JSON integers,
/// float fields from any JSON number, bool fields are true only for the literal true; a value
/// of another type (or a missing key) reads as 0, 0.0, "" or false.

/// "initskill": stock given on the very first start.
struct INITSKILL {
    int skillth = 0; ///< skill number = index in "skillitems"
    int num = 0;     ///< uses given
};

/// One tutorial page.
struct GUIDITEM {
    std::string picname; ///< picture widget to show; "guid_finger" selects the pointing finger
    int fontsize = 0;
    std::string noticestr; ///< page text
};

/// "guid_param": the tutorial pages of one level.
struct GUIDPARAM {
    std::vector<GUIDITEM> picarray; ///< pages in order
    int level = 0;                  ///< level that has this tutorial
};

/// "shop": one coin pack; entry k (from 1) is store product "tovrelline.coins<k>".
struct SHOPCONFIG {
    std::string pricestr; ///< price as shown
    float price = 0.f;    ///< price in the store's currency
    std::string goldstr;  ///< coin amount as shown
    int goldnumber = 0;   ///< coins credited on purchase
    std::string discountstr;
};

/// One purchase tier of a skill.
struct SKILLIT {
    std::string beishustr; ///< quantity as shown
    int beishunumber = 0;  ///< uses granted (a fraction in the file is truncated toward zero)
    std::string goldstr;   ///< price as shown
    int goldnumber = 0;    ///< price in coins
    std::string picpath;   ///< icon picture
    float scal = 0.f;      ///< icon scale
};

/// "skillitems": one skill (booster). Its index in the list is the skill's number elsewhere.
struct SKILLITEMS {
    /// The three tiers; a file with fewer leaves the rest blank, extra ones are ignored.
    std::array<SKILLIT, 3> param{};
    int skillth = 0;
};

/// "selectedskill" / "mainskill": the skill number and icon scale of each slot, left to right,
/// under the keys of the slot's row of SkillTable (BOOSTERS / HUD: "first" and "fscal", …).
struct SKILLSHOW {
    struct Slot {
        int skill = 0;
        float scale = 0.f;
    };
    std::vector<Slot> slots; ///< one per row of the table
    /// Slot k's (1..) skill number; -1 for a slot the table does not have.
    int skillOf(int k) const { return k >= 1 && k <= static_cast<int>(slots.size()) ? slots[static_cast<size_t>(k - 1)].skill : -1; }
    /// Slot k's icon scale; 0 for a slot the table does not have.
    float scaleOf(int k) const { return k >= 1 && k <= static_cast<int>(slots.size()) ? slots[static_cast<size_t>(k - 1)].scale : 0.f; }
};

/// "goalmaps": picture and animations of one kind of level goal.
struct GOALMAP {
    std::string key;     ///< compared with the level file's goal "Key"
    std::string name;    ///< armature of the goal animation
    std::string picpath; ///< goal icon
    float scal = 0.f;    ///< icon scale
    float armscal = 0.f; ///< animation scale, and resting scale of the flying goal item
    float delay = 0.f;   ///< seconds; kept, not consulted
    std::string staticName; ///< "static": idle movement
    std::string fly;        ///< "fly": flying movement
    std::string collect;    ///< "collect": collected movement
    std::string remove;     ///< "remove": removed movement
    std::string armpath;    ///< armature file of the goal animation
};

/// "mainadd5": price of extra shots.
struct MAINADD5 {
    int goldnumber = 0;   ///< coin price shown in "add5_cornnumber"
    int addbubblenum = 0; ///< kept, not consulted
};

/// "scrollviewbg": background per map page (kept; no screen consults it).
struct SCROLLVIEWBG {
    int page = 0;
    std::string bgpath;
};

/// "scrollmenupic": picture per star number (kept; no screen consults it).
struct SCROLLMENUPIC {
    int starnumber = 0;
    std::string picpath;
};

/// "scoreparam" / "bigscoreparam": one score pop-up style.
struct SCOREPARAM {
    int socre = 0; ///< highest score this style serves
    bool setcolor = false;
    int colorr = 0, colorg = 0, colorb = 0;
    float displaytime = 0.f; ///< seconds the pop-up lives
    float ydistance = 0.f;   ///< pixels it rises
    float scalx = 0.f, scaly = 0.f;
    std::string atlaspng;    ///< digit atlas, starting at '0'
    int width = 0, height = 0; ///< glyph cell, pixels
};
using BIGSCOREPARAM = SCOREPARAM;

/// "encourage": one encouragement word (kept; no screen consults it).
struct ENCOURAGE {
    int colorr = 0, colorg = 0, colorb = 0;
    float displaytime = 0.f;
    float ydistance = 0.f;
    int num = 0;
    std::string str;
    int size = 0;
    float scalx = 0.f, scaly = 0.f;
    std::string fonttype;
};

/// "lavebubbleparam": digit atlas of the shots-left counter.
struct LAVEBUBBLEPARAM {
    std::string atlaspng;
    int width = 0, height = 0; ///< glyph cell, pixels
    float scal = 0.f;
};

/// "lavebubblecolor": colour and scale of the shots-left counter while shots left < num.
struct LAVEBUBBLECOLOR {
    int num = 0;
    int colorr = 0, colorg = 0, colorb = 0;
    float scalx = 0.f, scaly = 0.f;
};

/// "buy_notice": notice of the skill shop dialog for one skill.
struct BUYNOTICE {
    int skillth = 0;
    int fontsize = 0;
    std::string noticestr;
};

/// "selected_notice": notice of the level start dialog for one goal type.
struct SELECTEDNOTICE {
    int leveltype = 0;
    int fontsize = 0;
    std::string noticestr;
};

/// "mainlvparam": font of the level-number label in play.
struct MAINLVPARAM {
    int fontsize = 0;
    int colorr = 0, colorg = 0, colorb = 0;
    std::string fonttype;
};

/// "ComboFont": a digit atlas style for combo numbers.
struct COMBOFONT {
    int th = 0;        ///< style number
    int width = 0;
    int heigh = 0;     ///< glyph cell height (spelled so in the file)
    std::string picpath; ///< digit atlas, starting at '0'
};

/// "ComboFontParam": a combo animation that carries a number.
struct COMBOFONTPARAM {
    int num = 0;              ///< combo count that triggers it
    std::string armname;      ///< armature
    std::string exchangebone; ///< bone whose display becomes the number label
    float scalx = 0.f, scaly = 0.f;
    std::string addstr;       ///< appended after the number
    int th = 0;               ///< COMBOFONT style
    std::string displayname;  ///< movement to play
    float persetx = 0.f, persety = 0.f; ///< position, fractions of the visible width / height
};

/// "ComboArm": an armature file the combo animations need.
struct COMBOARM {
    int th = 0;
    std::string armpath;
};

/// "ComboArmParam": a combo animation without a number.
struct COMBOARMPARAM {
    int num = 0;
    bool current = false; ///< where and at which depth it is placed
    std::string armname;
    std::string displayname;
    float persetx = 0.f, persety = 0.f;
};

/// The game configuration, a process-wide singleton. Members are read directly by their users.
class UiConfigDec {
public:
    static UiConfigDec* getInstance();
    /// Start-up teardown (and tests).
    static void destroyInstance();

    /// Reads the configuration ("UI/ui_cfg.json"). Every list is cleared first, so a second
    /// call replaces the content. A missing file or a root that is not an object leaves every
    /// member empty; a member of the wrong type reads as its empty value (one log line per file).
    void InitUiConfig(const std::string& path);
    /// Same on an in-memory text; `fileName` names it in the log.
    void loadConfigText(const std::string& text, const std::string& fileName);

    /// Number of level files: counts "<format filled with n>" for n = 1, 2, ... up to the first
    /// missing one, once; later calls (with or without a format) return the cached count.
    /// -1 when called without a format before any count was made.
    int getMaxConfigLevel(const std::string& format = std::string());
    /// Drops the cached level-file count (tests).
    void resetMaxConfigLevel() { m_maxConfigLevel = -1; }

    /// True for a level listed in "hardLevels" (the map marks it with a badge).
    bool isHardLevel(int level) const;

    bool getHaveGuid(int level) const;
    /// The tutorial of `level`; the first entry when none matches (a blank one when there is none).
    GUIDPARAM getGuidPicArray(int level) const;
    /// "bgpath" of the page; the last entry's when none matches ("" when the list is empty).
    std::string getScrollViewBg(int page) const;
    /// "picpath" for the star number; the first entry's when none matches ("" when empty).
    std::string getScrollMenuPic(int starnumber) const;

    bool debug = false;
    int initgold = 0;
    int levelCount = 0;
    /// "hardLevels" (optional): levels the map marks as hard, each in 1..levelCount, no repeats,
    /// at most levelCount of them; entries outside that are dropped with one log line.
    std::vector<int> hardLevels;
    std::vector<INITSKILL> initskill;
    std::vector<GUIDPARAM> guid_param;
    std::vector<SHOPCONFIG> shop;
    std::vector<SKILLITEMS> skillitems;
    SKILLSHOW selectedskill{std::vector<SKILLSHOW::Slot>(SkillTable::BOOSTER_SLOTS)};
    SKILLSHOW mainskill{std::vector<SKILLSHOW::Slot>(SkillTable::HUD_SLOTS)};
    std::vector<GOALMAP> goalmaps;
    MAINADD5 mainadd5;
    /// Shots added by the three-shot bonus; fixed, not from the file.
    int addThreeBubbleNum = 3;
    std::vector<SCROLLVIEWBG> scrollviewbg;
    std::vector<SCROLLMENUPIC> scrollmenupic;
    std::vector<SCOREPARAM> scoreparam;
    std::vector<BIGSCOREPARAM> bigscoreparam;
    std::vector<ENCOURAGE> encourage;
    LAVEBUBBLEPARAM lavebubbleparam;
    std::vector<LAVEBUBBLECOLOR> lavebubblecolor;
    std::vector<BUYNOTICE> buy_notice;
    std::vector<SELECTEDNOTICE> selected_notice;
    MAINLVPARAM mainlvparam;
    std::vector<COMBOFONT> ComboFont;
    std::vector<COMBOFONTPARAM> ComboFontParam;
    std::vector<COMBOARM> ComboArm;
    std::vector<COMBOARMPARAM> ComboArmParam;

private:
    friend class engine::SharedInstance<UiConfigDec>;
    UiConfigDec() = default;
    int m_maxConfigLevel = -1;
};
