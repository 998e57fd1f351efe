#include "data/UpQuorbelCSV.h"

#include "data/CsvNumber.h"
#include "data/HCSVFile.h"
#include "engine/base/SharedInstance.h"

namespace {
const char* const kCatalogueFile = "DataCSV/CircleUp.csv";
} // namespace

UpQuorbelCSV::UpQuorbelCSV() = default;
UpQuorbelCSV::~UpQuorbelCSV() = default;

UpQuorbelCSV* UpQuorbelCSV::SharedUpDate() { return engine::SharedInstance<UpQuorbelCSV>::get(); }

void UpQuorbelCSV::destroyInstance() { engine::SharedInstance<UpQuorbelCSV>::destroy(); }

void UpQuorbelCSV::initData() { initData(kCatalogueFile); }

void UpQuorbelCSV::initData(const std::string& path) {
    if (m_csv) return;
    // From here on the catalogue counts as loaded, even when the file is missing.
    m_csv = std::make_unique<HCSVFile>(",");
    m_csv->openFile(path);
    CsvNumber numbers(path);
    numbers.checkHeader(*m_csv, 9);
    for (size_t r = 1; r < m_csv->getRowCount(); ++r) {
        Up_Ddata rec;
        readCatalogueRow9(*m_csv, static_cast<unsigned>(r), rec, numbers);
        m_records.push_back(rec);
    }
}

Up_Ddata UpQuorbelCSV::GetUpDateByKey(const std::string& key) {
    for (const auto& rec : m_records) {
        m_scratch = rec;
        if (m_scratch.key == key) break;
    }
    return m_scratch;
}
