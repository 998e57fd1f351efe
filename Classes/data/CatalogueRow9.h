#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The nine columns shared by the floor-tile and overlay catalogues ("DataCSV/CircleDown.csv",
/// "DataCSV/CircleUp.csv"); Down_Ddata and Up_Ddata are this row.
struct CatalogueRow9 {
    std::string key;          ///< column 0: unique key; level "tile" entries and cell "F" values name it
    std::string extra1;       ///< column 1: kept, read by no rule
    std::string armatureName; ///< column 2: animation name; its looping movement is "%s_Static" filled with it
    std::string extra3, extra4, extra5; ///< columns 3-5: kept, read by no rule
    std::string armatureFile; ///< column 6: export file, or a pattern with two %d when armatureFileCount >= 1
    int armatureFileCount = 0; ///< column 7: numbered export files; < 1 means the single file armatureFile
    int value8 = 0;           ///< column 8: kept, read by no rule
};

class CsvNumber;
class HCSVFile;

/// Reads row `row` of a nine-column catalogue over columns 0..getColumnCount()-1 (absent cells
/// give "" and 0; columns beyond 8 are ignored); `numbers` checks the numeric cells.
void readCatalogueRow9(const HCSVFile& csv, unsigned row, CatalogueRow9& out, CsvNumber& numbers);

/// Loads a nine-column catalogue: `csv` is made (from then on the catalogue counts as loaded,
/// even when the file is missing), the header checked, and every row after it read and handed
/// to `add`, in file order.
void loadCatalogue9(const std::string& path, std::unique_ptr<HCSVFile>& csv,
                    const std::function<void(const CatalogueRow9&)>& add);

/// The row whose key is `key`; without one, the last row; without rows, what it answered the
/// last time (`last` keeps it), as the catalogues have always answered.
template <class Row>
Row catalogueRowByKey(const std::vector<Row>& rows, const std::string& key, Row& last) {
    for (const Row& row : rows) {
        last = row;
        if (last.key == key) break;
    }
    return last;
}
