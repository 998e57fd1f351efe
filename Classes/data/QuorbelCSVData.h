#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
template <class T> class SharedInstance;
}

class HCSVFile;

/// One bubble kind: a row of "DataCSV/Circle.csv".
struct BUBBLE_DATA {
    std::string key;          ///< column 0: unique key; level cells and goals name it
    std::string colorId;      ///< column 1: colour number, as decimal text
    std::string armatureName; ///< column 2: animation name; with displayMode "1" a pattern with one %d (filled with cellColor through formatPattern)
    std::string extra3, extra4, extra5, extra6, extra7; ///< columns 3-7: kept, read by no rule
    std::string displayMode;  ///< column 8: "0" the animation is armatureName; "1" armatureName filled with cellColor, drawn only where partIndex is 0
    std::string armatureFile; ///< column 9: export file, or a pattern with two %d when armatureFileCount >= 1
    int armatureFileCount = 0; ///< column 10: numbered export files; < 1 means the single file armatureFile
    int kind = 0;             ///< column 11: 0 ordinary, 1 air, 2 lightning, 3 rock, 4 black hole, 5 none, 6 gem
    std::string extra13;      ///< column 13: kept (ends in CR with CR LF files)
    int partIndex = 0;        ///< not a column: 0 in the catalogue; a placed bubble copies its cell's "I"
    int cellColor = 0;        ///< not a column: 0 in the catalogue; a placed bubble copies its cell's "C"
};

/// The bubble catalogue ("DataCSV/Circle.csv"), a process-wide singleton.
class QuorbelCSVData : public engine::Ref {
public:
    static QuorbelCSVData* SharedBubbleDate();
    /// Start-up teardown (and tests).
    static void destroyInstance();

    /// Loads the file the first time; later calls do nothing, even when the file was missing.
    void initData();
    /// Loads from another resource file (tests); same once-only rule.
    void initData(const std::string& path);
    bool isLoaded() const { return m_csv != nullptr; }

    /// Every row after the header, in file order.
    const std::vector<BUBBLE_DATA>& GetBubbleDate() const { return m_records; }
    /// A copy of the row with this key; an unknown key gives the last row, an empty catalogue a
    /// blank record (as last looked at).
    BUBBLE_DATA GetBubbleDateByKey(const std::string& key);

protected:
    friend class engine::SharedInstance<QuorbelCSVData>;
    QuorbelCSVData();
    ~QuorbelCSVData() override;

private:
    std::unique_ptr<HCSVFile> m_csv;
    std::vector<BUBBLE_DATA> m_records;
    BUBBLE_DATA m_scratch;
};
