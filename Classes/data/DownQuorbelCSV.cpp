#include "data/DownQuorbelCSV.h"

#include "data/CsvNumber.h"
#include "data/HCSVFile.h"
#include "engine/base/SharedInstance.h"

namespace {
const char* const kCatalogueFile = "DataCSV/CircleDown.csv";
} // namespace

DownQuorbelCSV::DownQuorbelCSV() = default;
DownQuorbelCSV::~DownQuorbelCSV() = default;

DownQuorbelCSV* DownQuorbelCSV::SharedDownDate() { return engine::SharedInstance<DownQuorbelCSV>::get(); }

void DownQuorbelCSV::destroyInstance() { engine::SharedInstance<DownQuorbelCSV>::destroy(); }

void DownQuorbelCSV::initData() { initData(kCatalogueFile); }

void DownQuorbelCSV::initData(const std::string& path) {
    if (m_csv) return;
    // From here on the catalogue counts as loaded, even when the file is missing.
    m_csv = std::make_unique<HCSVFile>(",");
    m_csv->openFile(path);
    CsvNumber numbers(path);
    numbers.checkHeader(*m_csv, 9);
    for (size_t r = 1; r < m_csv->getRowCount(); ++r) {
        Down_Ddata rec;
        readCatalogueRow9(*m_csv, static_cast<unsigned>(r), rec, numbers);
        m_records.push_back(rec);
    }
}

Down_Ddata DownQuorbelCSV::GetDownDateByKey(const std::string& key) {
    for (const auto& rec : m_records) {
        m_scratch = rec;
        if (m_scratch.key == key) break;
    }
    return m_scratch;
}
