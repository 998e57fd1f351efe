/*
 * Loads the map-point table once and answers lookups by level number from memory. The first
 * ShareLevelMapData call creates the object and fills m_records from the CSV rows. A non-null
 * m_csv doubles as the loaded mark for both initData forms, so a second path is ignored.
 */
#include "data/KelvoCSVData.h"

#include "data/CsvNumber.h"
#include "data/HCSVFile.h"
#include "progress/GlobalData.h"

namespace {
KelvoCSVData* s_instance = nullptr;
} // namespace

KelvoCSVData::KelvoCSVData() = default;
KelvoCSVData::~KelvoCSVData() = default;

KelvoCSVData* KelvoCSVData::ShareLevelMapData() {
    if (!s_instance) {
        s_instance = new KelvoCSVData();
        s_instance->initData();
    }
    return s_instance;
}

void KelvoCSVData::destroyInstance() {
    if (s_instance) s_instance->release();
    s_instance = nullptr;
}

void KelvoCSVData::initData() {
    if (m_csv) return;
    initData(GlobalData::sharedGlobalData()->getLevelPointFilePath());
}

void KelvoCSVData::initData(const std::string& path) {
    if (m_csv) return;
    m_csv = std::make_unique<HCSVFile>(",");
    m_csv->openFile(path);
    // Row 0 is the header, so records start at row 1.
    for (size_t r = 1; r < m_csv->getRowCount(); ++r) {
        const auto row = static_cast<unsigned>(r);
        UserLevelData rec;
        rec.level = csvToInt(m_csv->getData(row, 0));
        rec.x = static_cast<float>(csvToDouble(m_csv->getData(row, 1)));
        rec.y = static_cast<float>(csvToDouble(m_csv->getData(row, 2)));
        rec.value3 = csvToInt(m_csv->getData(row, 3));
        rec.page = csvToInt(m_csv->getData(row, 4));
        m_records.push_back(rec);
    }
}

// Each row is copied before it is compared, so with levels 1, 2 and 3 loaded, asking for 9 returns
// the row of 3.
UserLevelData KelvoCSVData::GetUserLevelDataByID(int level) {
    for (const auto& rec : m_records) {
        m_scratch = rec;
        if (m_scratch.level == level) break;
    }
    return m_scratch;
}
