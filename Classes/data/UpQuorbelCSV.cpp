/*
 * Loads the overlay rows from a CSV resource once and serves them by key through a shared
 * instance.
 */
#include "data/UpQuorbelCSV.h"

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
    // A set m_csv doubles as the loaded flag, so a second call cannot append the same rows to
    // m_records again.
    if (m_csv) return;
    loadCatalogue9(path, m_csv, [this](const CatalogueRow9& row) { m_records.push_back(Up_Ddata{row}); });
}

Up_Ddata UpQuorbelCSV::GetUpDateByKey(const std::string& key) { return catalogueRowByKey(m_records, key, m_scratch); }
