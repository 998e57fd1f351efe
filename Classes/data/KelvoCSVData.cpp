/*
 * Loads the map points from a CSV file into typed records, once per instance, and looks them up by
 * level. The file path lives outside the instance: it must be set before the first
 * ShareLevelMapData call to have an effect, and it survives destroyInstance.
 */
#include "data/KelvoCSVData.h"

#include <climits>

#include "data/CatalogueRow9.h"
#include "data/CsvNumber.h"
#include "data/HCSVFile.h"
#include "engine/base/SharedInstance.h"

namespace {
std::string& pointFilePath() {
    static std::string path = KelvoCSVData::DEFAULT_FILE;
    return path;
}
} // namespace

// Defined here because the header only forward-declares HCSVFile, and the unique_ptr needs the
// complete type to delete it.
KelvoCSVData::KelvoCSVData() = default;
KelvoCSVData::~KelvoCSVData() = default;

KelvoCSVData* KelvoCSVData::ShareLevelMapData() {
    return engine::SharedInstance<KelvoCSVData>::get([](KelvoCSVData& data) { data.initData(); });
}

void KelvoCSVData::destroyInstance() { engine::SharedInstance<KelvoCSVData>::destroy(); }

const std::string& KelvoCSVData::filePath() { return pointFilePath(); }

void KelvoCSVData::setFilePath(const std::string& path) { pointFilePath() = path; }

void KelvoCSVData::initData() {
    if (m_csv) return;
    initData(filePath());
}

void KelvoCSVData::initData(const std::string& path) {
    if (m_csv) return;
    // Map points lie on the scrolling map (design units); far beyond it is a broken file.
    constexpr float kMaxCoordinate = 1.0e6f;
    // The callback reads its cells through m_csv, so the reader must be in place before the first
    // row is handled. The integer columns accept the whole int range; only the coordinates are
    // bounded more tightly.
    loadCatalogue(path, 5, m_csv, [this](unsigned row, CsvNumber& numbers) {
        const size_t r = row;
        UserLevelData rec;
        rec.level = numbers.toInt(m_csv->getData(row, 0), r, "level", INT_MIN, INT_MAX);
        rec.x = numbers.toFloat(m_csv->getData(row, 1), r, "x", -kMaxCoordinate, kMaxCoordinate);
        rec.y = numbers.toFloat(m_csv->getData(row, 2), r, "y", -kMaxCoordinate, kMaxCoordinate);
        rec.value3 = numbers.toInt(m_csv->getData(row, 3), r, "value3", INT_MIN, INT_MAX);
        rec.page = numbers.toInt(m_csv->getData(row, 4), r, "page", INT_MIN, INT_MAX);
        m_records.push_back(rec);
    });
}

UserLevelData KelvoCSVData::GetUserLevelDataByID(int level) {
    return catalogueRowWhere(m_records, [level](const UserLevelData& rec) { return rec.level == level; }, m_scratch);
}
