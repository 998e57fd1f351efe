/*
 * Turns the JSON configuration into the typed members of UiConfigDec and answers lookups on them.
 * InitUiConfig finds and reads the file, loadConfigText resets the object and fills it section by
 * section through one JsonFields, and the lookup methods search the filled lists. The level count
 * in m_maxConfigLevel does not come from the JSON: getMaxConfigLevel finds it by probing for level
 * files, and both loading methods carry it across their reset.
 */
#include "data/UiConfigDec.h"

#include <algorithm>

#include <rapidjson/document.h>

#include "data/JsonFields.h"
#include "data/NamePattern.h"
#include "engine/base/Log.h"
#include "engine/base/SharedInstance.h"
#include "engine/storage/FileUtils.h"

namespace {

using Value = rapidjson::Value;

// Coins a pack credits and a skill or the revive costs: a price below zero would pay the
// player for buying, so anything outside [0, this] reads as 0 with a line naming the file.
constexpr int MAX_COINS_IN_FILE = 10'000'000;

// Clears `list`, then appends one record per object element of the array member `key`.
template <class T, class ReadFn>
void readList(JsonFields& f, const Value& root, const char* key, std::vector<T>& list, ReadFn read) {
    // Clearing comes before the lookup, so a missing array gives an empty list and not the
    // previous contents.
    list.clear();
    const Value* arr = f.getArray(root, key);
    if (!arr) return;
    for (const auto& e : arr->GetArray()) {
        // A skipped entry moves the later ones up: an object, a number and another object give two
        // records, at indexes 0 and 1. Code that finds a record by its position depends on this.
        if (!e.IsObject()) {
            f.fault(key, "holds an entry that is not an object (skipped)");
            continue;
        }
        // A fresh record for each element, so no value carries over from the element before. The
        // reader may itself call readList for an inner array, as guid_param and skillitems do.
        T rec;
        read(e, rec);
        list.push_back(rec);
    }
}

template <size_t N>
void readSkillShow(JsonFields& f, const Value& root, const char* key, const SkillSlotRow (&rows)[N], SKILLSHOW& out) {
    // N is deduced from the table, and the slots are created before the object is looked up. Even
    // when the object is missing, out.slots has one entry per table row and can be indexed by row.
    out.slots.assign(N, SKILLSHOW::Slot{});
    const Value* o = f.getObject(root, key);
    if (!o) return;
    for (size_t i = 0; i < N; ++i) {
        // The keys come from the table row: for i = 1 in either table, "second" fills
        // slots[1].skill and "sscal" fills slots[1].scale. A new row in the table is therefore
        // read without a change here.
        out.slots[i].skill = f.getInt(*o, rows[i].skillKey);
        out.slots[i].scale = f.getFloat(*o, rows[i].scaleKey);
    }
}

void readScoreParam(JsonFields& f, const Value& e, SCOREPARAM& r) {
    // The quoted name is the key looked up in the JSON, so its spelling can only change together
    // with the data.
    r.socre = f.getInt(e, "socre");
    r.setcolor = f.getBool(e, "setcolor");
    r.colorr = f.getInt(e, "colorr");
    r.colorg = f.getInt(e, "colorg");
    r.colorb = f.getInt(e, "colorb");
    r.displaytime = f.getFloat(e, "displaytime");
    r.ydistance = f.getFloat(e, "ydistance");
    r.scalx = f.getFloat(e, "scalx");
    r.scaly = f.getFloat(e, "scaly");
    r.atlaspng = f.getString(e, "atlaspng");
    r.width = f.getInt(e, "width");
    r.height = f.getInt(e, "height");
}

// "hardLevels": whole numbers in 1..levelCount, each once, at most levelCount entries.
void readHardLevels(JsonFields& f, const Value& root, int levelCount, std::vector<int>& out) {
    out.clear();
    const Value* arr = f.getArray(root, "hardLevels");
    if (!arr) return;
    // A negative levelCount is raised to 0 first, since converting it to the unsigned SizeType
    // would give a huge limit.
    const rapidjson::SizeType limit = static_cast<rapidjson::SizeType>(std::max(levelCount, 0));
    // The limit counts entries examined, not entries kept, which also bounds the repeated searches
    // through out. With levelCount 3, the list [2, 2, 1, 3] is examined up to the 1 and gives [2,
    // 1].
    bool dropped = arr->Size() > limit;
    for (rapidjson::SizeType i = 0; i < arr->Size() && i < limit; ++i) {
        const Value& e = (*arr)[i];
        // IsInt must come first, because GetInt may only be called on a value that holds an int.
        // The search through out at the end rejects duplicates, so the first occurrence is kept
        // and the file's order is preserved.
        const bool ok = e.IsInt() && e.GetInt() >= 1 && e.GetInt() <= levelCount &&
                        std::find(out.begin(), out.end(), e.GetInt()) == out.end();
        if (ok)
            out.push_back(e.GetInt());
        else
            dropped = true;
    }
    // Reported once after the loop, however many entries were dropped.
    if (dropped) f.fault("hardLevels", "holds entries that are not distinct level numbers in 1..levelCount (dropped)");
}

} // namespace

UiConfigDec* UiConfigDec::getInstance() { return engine::SharedInstance<UiConfigDec>::get(); }

void UiConfigDec::destroyInstance() { engine::SharedInstance<UiConfigDec>::destroy(); }

void UiConfigDec::InitUiConfig(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    std::string text;
    if (files->fullPathForFilename(path).empty()) {
        ELOG_WARN("configuration file \"%s\" not found; the configuration stays empty", path.c_str());
        // The reset below would wipe the level count, and getMaxConfigLevel would then have to
        // probe for the files again.
        const int keptLevelCount = m_maxConfigLevel;
        *this = UiConfigDec();
        m_maxConfigLevel = keptLevelCount;
        return;
    }
    text = files->getStringFromFile(path);
    loadConfigText(text, path);
}

void UiConfigDec::loadConfigText(const std::string& text, const std::string& fileName) {
    // Everything starts empty, so a second load replaces the first.
    const int keptLevelCount = m_maxConfigLevel;
    *this = UiConfigDec();
    m_maxConfigLevel = keptLevelCount;

    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str()); // no recursion: any nesting is read
    // The members were already reset above, so unreadable text leaves an empty configuration and
    // not the values of an earlier load.
    if (doc.HasParseError() || !doc.IsObject()) {
        ELOG_WARN("configuration file \"%s\" is %s; the configuration stays empty", fileName.c_str(),
                  text.empty() ? "empty" : "not a JSON object");
        return;
    }
    JsonFields f(fileName);
    const Value& root = doc;

    debug = f.getBool(root, "debug");
    initgold = f.getInt(root, "initgold");
    levelCount = f.getInt(root, "levelCount");
    // Needs levelCount from the line before, as it is the upper bound for the entries. With
    // levelCount 0 no hard level is kept.
    readHardLevels(f, root, levelCount, hardLevels);

    readList(f, root, "initskill", initskill, [&f](const Value& e, INITSKILL& r) {
        r.skillth = f.getInt(e, "skillth");
        r.num = f.getInt(e, "num");
    });
    readList(f, root, "guid_param", guid_param, [&f](const Value& e, GUIDPARAM& r) {
        readList(f, e, "picarray", r.picarray, [&f](const Value& p, GUIDITEM& g) {
            g.picname = f.getString(p, "picname");
            g.fontsize = f.getInt(p, "fontsize");
            g.noticestr = f.getString(p, "noticestr");
        });
        r.level = f.getInt(e, "level");
    });
    readList(f, root, "shop", shop, [&f](const Value& e, SHOPCONFIG& r) {
        r.pricestr = f.getString(e, "pricestr");
        r.price = f.getFloat(e, "price");
        r.goldstr = f.getString(e, "goldstr");
        r.goldnumber = f.getIntIn(e, "goldnumber", 0, MAX_COINS_IN_FILE);
        r.discountstr = f.getString(e, "discountstr");
    });
    readList(f, root, "skillitems", skillitems, [&f](const Value& e, SKILLITEMS& r) {
        // Read into a temporary list because readList clears and appends, while r.param has a
        // fixed size. A tier that is not an object is skipped, so the tiers after it fill earlier
        // places in r.param.
        std::vector<SKILLIT> tiers;
        readList(f, e, "param", tiers, [&f](const Value& p, SKILLIT& t) {
            t.beishustr = f.getString(p, "beishustr");
            t.beishunumber = f.getIntTruncated(p, "beishunumber");
            t.goldstr = f.getString(p, "goldstr");
            t.goldnumber = f.getIntIn(p, "goldnumber", 0, MAX_COINS_IN_FILE);
            t.picpath = f.getString(p, "picpath");
            t.scal = f.getFloat(p, "scal");
        });
        // Exactly three tiers: missing ones stay blank, extra ones are ignored.
        for (size_t i = 0; i < r.param.size() && i < tiers.size(); ++i) r.param[i] = tiers[i];
        r.skillth = f.getInt(e, "skillth");
    });
    // Both tables use the same key names, so what separates these two calls is the object they
    // read from.
    readSkillShow(f, root, "selectedskill", SkillTable::BOOSTERS, selectedskill);
    readSkillShow(f, root, "mainskill", SkillTable::HUD, mainskill);
    readList(f, root, "goalmaps", goalmaps, [&f](const Value& e, GOALMAP& r) {
        r.key = f.getString(e, "key");
        r.name = f.getString(e, "name");
        r.picpath = f.getString(e, "picpath");
        r.scal = f.getFloat(e, "scal");
        r.armscal = f.getFloat(e, "armscal");
        r.delay = f.getFloat(e, "delay");
        // The member cannot share its key's name, because static is a C++ keyword.
        r.staticName = f.getString(e, "static");
        r.fly = f.getString(e, "fly");
        r.collect = f.getString(e, "collect");
        r.remove = f.getString(e, "remove");
        r.armpath = f.getString(e, "armpath");
    });
    // Single objects have no list to clear: when one is absent, its member keeps the defaults
    // given by the reset. The same holds for lavebubbleparam and mainlvparam.
    if (const Value* o = f.getObject(root, "mainadd5")) {
        mainadd5.goldnumber = f.getIntIn(*o, "goldnumber", 0, MAX_COINS_IN_FILE);
        mainadd5.addbubblenum = f.getInt(*o, "addbubblenum");
    }
    // Fixed in code, so a key of this name in the file has no effect. It is assigned only after
    // the text has parsed as an object.
    addThreeBubbleNum = 3;
    // Order in the file matters for this list and the next: getScrollViewBg falls back to the last
    // entry here, getScrollMenuPic to the first entry of scrollmenupic.
    readList(f, root, "scrollviewbg", scrollviewbg, [&f](const Value& e, SCROLLVIEWBG& r) {
        r.page = f.getInt(e, "page");
        r.bgpath = f.getString(e, "bgpath");
    });
    readList(f, root, "scrollmenupic", scrollmenupic, [&f](const Value& e, SCROLLMENUPIC& r) {
        r.starnumber = f.getInt(e, "starnumber");
        r.picpath = f.getString(e, "picpath");
    });
    readList(f, root, "scoreparam", scoreparam, [&f](const Value& e, SCOREPARAM& r) { readScoreParam(f, e, r); });
    // Shares readScoreParam with the list above, so a BIGSCOREPARAM must stay usable as a
    // SCOREPARAM, and a field added to that reader is read for both lists.
    readList(f, root, "bigscoreparam", bigscoreparam,
             [&f](const Value& e, BIGSCOREPARAM& r) { readScoreParam(f, e, r); });
    readList(f, root, "encourage", encourage, [&f](const Value& e, ENCOURAGE& r) {
        r.colorr = f.getInt(e, "colorr");
        r.colorg = f.getInt(e, "colorg");
        r.colorb = f.getInt(e, "colorb");
        r.displaytime = f.getFloat(e, "displaytime");
        r.ydistance = f.getFloat(e, "ydistance");
        r.num = f.getInt(e, "num");
        r.str = f.getString(e, "str");
        r.size = f.getInt(e, "size");
        r.scalx = f.getFloat(e, "scalx");
        r.scaly = f.getFloat(e, "scaly");
        r.fonttype = f.getString(e, "fonttype");
    });
    if (const Value* o = f.getObject(root, "lavebubbleparam")) {
        lavebubbleparam.atlaspng = f.getString(*o, "atlaspng");
        lavebubbleparam.width = f.getInt(*o, "width");
        lavebubbleparam.height = f.getInt(*o, "height");
        lavebubbleparam.scal = f.getFloat(*o, "scal");
    }
    readList(f, root, "lavebubblecolor", lavebubblecolor, [&f](const Value& e, LAVEBUBBLECOLOR& r) {
        r.num = f.getInt(e, "num");
        r.colorr = f.getInt(e, "colorr");
        r.colorg = f.getInt(e, "colorg");
        r.colorb = f.getInt(e, "colorb");
        r.scalx = f.getFloat(e, "scalx");
        r.scaly = f.getFloat(e, "scaly");
    });
    readList(f, root, "buy_notice", buy_notice, [&f](const Value& e, BUYNOTICE& r) {
        r.skillth = f.getInt(e, "skillth");
        r.fontsize = f.getInt(e, "fontsize");
        r.noticestr = f.getString(e, "noticestr");
    });
    readList(f, root, "selected_notice", selected_notice, [&f](const Value& e, SELECTEDNOTICE& r) {
        r.leveltype = f.getInt(e, "leveltype");
        r.fontsize = f.getInt(e, "fontsize");
        r.noticestr = f.getString(e, "noticestr");
    });
    if (const Value* o = f.getObject(root, "mainlvparam")) {
        mainlvparam.fontsize = f.getInt(*o, "fontsize");
        mainlvparam.colorr = f.getInt(*o, "colorr");
        mainlvparam.colorg = f.getInt(*o, "colorg");
        mainlvparam.colorb = f.getInt(*o, "colorb");
        mainlvparam.fonttype = f.getString(*o, "fonttype");
    }
    readList(f, root, "ComboFont", ComboFont, [&f](const Value& e, COMBOFONT& r) {
        r.th = f.getInt(e, "th");
        r.width = f.getInt(e, "width");
        r.heigh = f.getInt(e, "heigh");
        r.picpath = f.getString(e, "picpath");
    });
    // Both this list and ComboFont carry a th, stored as read; nothing here compares the two.
    readList(f, root, "ComboFontParam", ComboFontParam, [&f](const Value& e, COMBOFONTPARAM& r) {
        r.num = f.getInt(e, "num");
        r.armname = f.getString(e, "armname");
        r.exchangebone = f.getString(e, "exchangebone");
        r.scalx = f.getFloat(e, "scalx");
        r.scaly = f.getFloat(e, "scaly");
        r.addstr = f.getString(e, "addstr");
        r.th = f.getInt(e, "th");
        r.displayname = f.getString(e, "displayname");
        r.persetx = f.getFloat(e, "persetx");
        r.persety = f.getFloat(e, "persety");
    });
    readList(f, root, "ComboArm", ComboArm, [&f](const Value& e, COMBOARM& r) {
        r.th = f.getInt(e, "th");
        r.armpath = f.getString(e, "armpath");
    });
    readList(f, root, "ComboArmParam", ComboArmParam, [&f](const Value& e, COMBOARMPARAM& r) {
        r.num = f.getInt(e, "num");
        r.current = f.getBool(e, "current");
        r.armname = f.getString(e, "armname");
        r.displayname = f.getString(e, "displayname");
        r.persetx = f.getFloat(e, "persetx");
        r.persety = f.getFloat(e, "persety");
    });
}

int UiConfigDec::getMaxConfigLevel(const std::string& format) {
    // Once a count is stored, even 0, the format is no longer looked at: a later call with another
    // format gets the first count.
    if (m_maxConfigLevel >= 0) return m_maxConfigLevel;
    // Returns without storing anything, so a later call with a real format can still count.
    if (format.empty()) return -1;
    auto* files = engine::FileUtils::getInstance();
    // A format without a number would name the same file for every n: stop when a name repeats.
    int n = 1;
    std::string previous;
    for (;; ++n) {
        std::string name;
        // Counting stops at the first gap: with files 1, 2 and 4 present, n stops at 3 and the
        // result is 2. A format without a placeholder whose file exists passes at n = 1, repeats
        // its name at n = 2 and gives 1.
        if (!tryFormatPattern(format, {n}, name) || name == previous || !files->isFileExist(name)) break;
        previous = name;
    }
    // n is the first number that failed, so a refused format or a missing first file stores 0.
    m_maxConfigLevel = n - 1;
    return m_maxConfigLevel;
}

bool UiConfigDec::isHardLevel(int level) const {
    return std::find(hardLevels.begin(), hardLevels.end(), level) != hardLevels.end();
}

bool UiConfigDec::getHaveGuid(int level) const {
    for (const auto& g : guid_param)
        if (g.level == level) return true;
    return false;
}

// An unlisted level gets the first record, not an empty one: with records for levels 1 and 5,
// asking for 3 returns that of level 1 if it is listed first. Call getHaveGuid to learn whether
// the level has a record of its own.
GUIDPARAM UiConfigDec::getGuidPicArray(int level) const {
    for (const auto& g : guid_param)
        if (g.level == level) return g;
    return guid_param.empty() ? GUIDPARAM{} : guid_param.front();
}

// Any page without an entry takes the last background: with pages 0, 1 and 2 listed in that order,
// page 7 shows that of page 2. An empty list gives an empty path.
std::string UiConfigDec::getScrollViewBg(int page) const {
    for (const auto& s : scrollviewbg)
        if (s.page == page) return s.bgpath;
    return scrollviewbg.empty() ? std::string() : scrollviewbg.back().bgpath;
}

// Falls back to the first entry, unlike getScrollViewBg: with star numbers 0 to 3 listed in order,
// 9 gives the picture for 0. If a number is listed twice, the earlier entry is used.
std::string UiConfigDec::getScrollMenuPic(int starnumber) const {
    for (const auto& s : scrollmenupic)
        if (s.starnumber == starnumber) return s.picpath;
    return scrollmenupic.empty() ? std::string() : scrollmenupic.front().picpath;
}
