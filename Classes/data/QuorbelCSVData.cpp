/*
 * Loads the bubble catalogue once and answers lookups by key. loadCatalogue calls back for a row
 * at a time, the callback turns the row's cells into a BUBBLE_DATA appended to m_records, and
 * GetBubbleDateByKey searches those records. m_csv is both the source of the cells and the mark
 * that loading was done.
 */
#include "data/QuorbelCSVData.h"

#include <climits>

#include "data/CatalogueRow9.h"
#include "data/CsvNumber.h"
#include "data/HCSVFile.h"
#include "data/NamePattern.h"
#include "engine/base/SharedInstance.h"

namespace {
const char* const kBubbleFile = "DataCSV/Circle.csv";
} // namespace

QuorbelCSVData::QuorbelCSVData() = default;
// Defined here, where HCSVFile is a complete type: the unique_ptr must be able to delete it, and
// the header only declares the class.
QuorbelCSVData::~QuorbelCSVData() = default;

QuorbelCSVData* QuorbelCSVData::SharedBubbleDate() { return engine::SharedInstance<QuorbelCSVData>::get(); }

void QuorbelCSVData::destroyInstance() { engine::SharedInstance<QuorbelCSVData>::destroy(); }

void QuorbelCSVData::initData() { initData(kBubbleFile); }

void QuorbelCSVData::initData(const std::string& path) {
    if (m_csv) return;
    loadCatalogue(path, 14, m_csv, [this](unsigned r, CsvNumber& numbers) {
        BUBBLE_DATA rec;
        for (int c = 0; c < m_csv->getColumnCount(); ++c) {
            std::string cell = m_csv->getData(static_cast<unsigned>(r), static_cast<unsigned>(c));
            switch (c) {
            case 0: rec.key = cell; break;
            case 1: rec.colorId = cell; break;
            case 2: rec.armatureName = cell; break;
            case 3: rec.extra3 = cell; break;
            case 4: rec.extra4 = cell; break;
            case 5: rec.extra5 = cell; break;
            case 6: rec.extra6 = cell; break;
            case 7: rec.extra7 = cell; break;
            case 8: rec.displayMode = cell; break;
            case 9: rec.armatureFile = cell; break;
            case 10:
                // The upper bound is the limit expandArmatureFiles accepts; values below 1 stay
                // allowed because they mean a single file.
                rec.armatureFileCount = numbers.toInt(cell, r, "armatureFileCount", INT_MIN, kMaxArmatureFiles);
                break;
            case 11: rec.kind = numbers.toInt(cell, r, "kind", INT_MIN, INT_MAX); break;
            case 13: rec.extra13 = cell; break;
            default: break; // column 12 and anything past 13 are not read
            }
        }
        rec.partIndex = 0;
        rec.cellColor = 0;
        m_records.push_back(rec);
    });
}

BUBBLE_DATA QuorbelCSVData::GetBubbleDateByKey(const std::string& key) { return catalogueRowByKey(m_records, key, m_scratch); }
