#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
template <class T> class SharedInstance;
}

class HCSVFile;

/// One map point: a row of "DataCSV/Point.csv".
struct UserLevelData {
    int level = 0;  ///< column 0: level number
    float x = 0.f;  ///< column 1: horizontal position on its map page
    float y = 0.f;  ///< column 2: vertical position, downward from the top of a 1280-unit page
    int value3 = 0; ///< column 3: kept, read by no rule
    int page = 0;   ///< column 4: map page, from 1
};

/// The map points, a process-wide singleton. Its row count is the game's number of map points.
class KelvoCSVData : public engine::Ref {
public:
    static constexpr const char* DEFAULT_FILE = "DataCSV/Point.csv";

    /// Created and loaded on first call, from filePath().
    static KelvoCSVData* ShareLevelMapData();
    /// The map-point file that creation and initData() read: "DataCSV/Point.csv" unless set
    /// (the play globals set it back to that at their start; the fuzz target sets its input).
    static const std::string& filePath();
    static void setFilePath(const std::string& path);
    /// Start-up teardown (and tests).
    static void destroyInstance();

    /// Loads filePath() once per run; later calls do nothing.
    void initData();
    /// Loads from the given resource file (tests); same once-only rule.
    void initData(const std::string& path);
    bool isLoaded() const { return m_csv != nullptr; }

    const std::vector<UserLevelData>& GetUserLevelData() const { return m_records; }
    /// The row of `level`; the last row when none matches; zeros when the list is empty.
    UserLevelData GetUserLevelDataByID(int level);

protected:
    friend class engine::SharedInstance<KelvoCSVData>;
    KelvoCSVData();
    ~KelvoCSVData() override;

private:
    std::unique_ptr<HCSVFile> m_csv;
    std::vector<UserLevelData> m_records;
    UserLevelData m_scratch;
};
