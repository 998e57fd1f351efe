/*
 * Reads CSV catalogues row by row. loadCatalogue sets the order: make the reader, open the file,
 * check the header, then call back for each data row. loadCatalogue9 plugs in a callback that
 * fills a fresh CatalogueRow9 through readCatalogueRow9 and passes it on, so storing the rows is
 * left to the caller.
 */
#include "data/CatalogueRow9.h"

#include <climits>

#include "data/CsvNumber.h"
#include "data/HCSVFile.h"
#include "data/NamePattern.h"

void readCatalogueRow9(const HCSVFile& csv, unsigned row, CatalogueRow9& out, CsvNumber& numbers) {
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
        // Negative counts pass without a fault; a count above kMaxArmatureFiles is logged and
        // reads 0, which means the single file.
        case 7: out.armatureFileCount = numbers.toInt(cell, row, "armatureFileCount", INT_MIN, kMaxArmatureFiles); break;
        case 8: out.value8 = numbers.toInt(cell, row, "value8", INT_MIN, INT_MAX); break;
        default: break;
        }
    }
}

void loadCatalogue(const std::string& path, size_t columns, std::unique_ptr<HCSVFile>& csv,
                   const std::function<void(unsigned row, CsvNumber& numbers)>& readRow) {
    csv = std::make_unique<HCSVFile>(",");
    csv->openFile(path);
    CsvNumber numbers(path);
    numbers.checkHeader(*csv, columns);
    // Row 0 is the header, so the row numbers in fault messages count data rows from 1.
    for (size_t r = 1; r < csv->getRowCount(); ++r) readRow(static_cast<unsigned>(r), numbers);
}

void loadCatalogue9(const std::string& path, std::unique_ptr<HCSVFile>& csv,
                    const std::function<void(const CatalogueRow9&)>& add) {
    loadCatalogue(path, 9, csv, [&](unsigned r, CsvNumber& numbers) {
        CatalogueRow9 row;
        readCatalogueRow9(*csv, r, row, numbers);
        add(row);
    });
}
