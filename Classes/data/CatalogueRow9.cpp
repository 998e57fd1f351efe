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
        case 7: out.armatureFileCount = numbers.toInt(cell, row, "armatureFileCount", INT_MIN, kMaxArmatureFiles); break;
        case 8: out.value8 = numbers.toInt(cell, row, "value8", INT_MIN, INT_MAX); break;
        default: break;
        }
    }
}

void loadCatalogue9(const std::string& path, std::unique_ptr<HCSVFile>& csv,
                    const std::function<void(const CatalogueRow9&)>& add) {
    csv = std::make_unique<HCSVFile>(",");
    csv->openFile(path);
    CsvNumber numbers(path);
    numbers.checkHeader(*csv, 9);
    for (size_t r = 1; r < csv->getRowCount(); ++r) {
        CatalogueRow9 row;
        readCatalogueRow9(*csv, static_cast<unsigned>(r), row, numbers);
        add(row);
    }
}
