/*
 * Keeps the floor-tile rows in memory: the first initData reads them through loadCatalogue9 into
 * m_records, and key lookups then search those from the front.
 */
#include "data/DownQuorbelCSV.h"

#include "data/HCSVFile.h"
#include "engine/base/SharedInstance.h"

namespace {
const char* const kCatalogueFile = "DataCSV/CircleDown.csv";
} // namespace

// Both are defined here because m_csv's deleter needs HCSVFile complete, and the header only
// forward-declares it.
DownQuorbelCSV::DownQuorbelCSV() = default;
DownQuorbelCSV::~DownQuorbelCSV() = default;

DownQuorbelCSV* DownQuorbelCSV::SharedDownDate() { return engine::SharedInstance<DownQuorbelCSV>::get(); }

void DownQuorbelCSV::destroyInstance() { engine::SharedInstance<DownQuorbelCSV>::destroy(); }

void DownQuorbelCSV::initData() { initData(kCatalogueFile); }

void DownQuorbelCSV::initData(const std::string& path) {
    if (m_csv) return;
    loadCatalogue9(path, m_csv, [this](const CatalogueRow9& row) { m_records.push_back(Down_Ddata{row}); });
}

Down_Ddata DownQuorbelCSV::GetDownDateByKey(const std::string& key) { return catalogueRowByKey(m_records, key, m_scratch); }
