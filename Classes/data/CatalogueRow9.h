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

/// Loads a CSV catalogue of `columns` columns: `csv` is made (from then on the catalogue counts
/// as loaded, even when the file is missing), the header checked, then `readRow(row, numbers)`
/// runs for every row after the header, in file order.
void loadCatalogue(const std::string& path, size_t columns, std::unique_ptr<HCSVFile>& csv,
                   const std::function<void(unsigned row, CsvNumber& numbers)>& readRow);
/// The same for a nine-column catalogue, every row read and handed to `add`.
void loadCatalogue9(const std::string& path, std::unique_ptr<HCSVFile>& csv,
                    const std::function<void(const CatalogueRow9&)>& add);

/// The first row for which `matches` holds; without one, the last row; without rows, what it
/// answered the last time (`last` keeps it), as the catalogues have always answered.
template <class Row, class Matches>
Row catalogueRowWhere(const std::vector<Row>& rows, Matches matches, Row& last) {
    for (const Row& row : rows) {
        last = row;
        if (matches(last)) break;
    }
    return last;
}
/// The row whose key is `key`, as catalogueRowWhere answers.
template <class Row>
Row catalogueRowByKey(const std::vector<Row>& rows, const std::string& key, Row& last) {
    return catalogueRowWhere(rows, [&key](const Row& row) { return row.key == key; }, last);
}
