/*
 * Copies one row of CSV cells into a record by column position, turning columns 7 and 8 into
 * numbers.
 */
#include "data/CatalogueRow9.h"

#include "data/CsvNumber.h"
#include "data/HCSVFile.h"

void readCatalogueRow9(const HCSVFile& csv, unsigned row, CatalogueRow9& out) {
    // Fields at or past the column count keep what the record already held, so callers pass a
    // fresh one.
    for (int c = 0; c < csv.getColumnCount(); ++c) {
        std::string cell = csv.getData(row, static_cast<unsigned>(c));
        switch (c) {
        case 0: out.key = cell; break;
        case 1: out.extra1 = cell; break;
        case 2: out.armatureName = cell; break;
        case 3: out.extra3 = cell; break;
        case 4: out.extra4 = cell; break;
        case 5: out.extra5 = cell; break;
        case 6: out.armatureFile = cell; break;
        case 7: out.armatureFileCount = csvToInt(cell); break;
        case 8: out.value8 = csvToInt(cell); break;
        default: break;
        }
    }
}
