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
    /// Created and loaded on first call, from GlobalData::getLevelPointFilePath().
    static KelvoCSVData* ShareLevelMapData();
    /// Start-up teardown (and tests).
    static void destroyInstance();

    /// Loads the map-point file once per run; later calls do nothing.
    void initData();
    /// Loads from the given resource file (tests and GlobalData); same once-only rule.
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
