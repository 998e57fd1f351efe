#pragma once
#include <string>

/// Decimal text-to-number conversions of the CSV readers: leading blanks, an optional sign and
/// the leading digits; 0 for empty or non-numeric text. Out-of-range values clamp to the int
/// limits instead of overflowing.
int csvToInt(const std::string& text);
/// Leading decimal number (fraction and exponent allowed); 0 when there is none.
double csvToDouble(const std::string& text);

class HCSVFile;

/// Checked numbers of one CSV file, for the readers of the game's CSV files. A cell that is not
/// a number, or one outside the range its column allows, is a fault; the file's first fault is
/// logged (naming the file, the row and the column), later ones stay quiet.
class CsvNumber {
public:
    explicit CsvNumber(std::string fileName) : m_fileName(std::move(fileName)) {}

    /// A whole number in [lo, hi]. Blanks around it (a CR of CR LF line ends included) are fine
    /// and an empty cell reads `def` silently. Text after the digits is a fault but the leading
    /// number still counts (the files' old rule); a number outside [lo, hi] reads `def`.
    int toInt(const std::string& cell, size_t row, const char* column, int lo, int hi, int def = 0);
    /// A finite decimal number in [lo, hi], by the same rules.
    float toFloat(const std::string& cell, size_t row, const char* column, float lo, float hi, float def = 0.f);

    /// A header line (row 0) with fewer than `columns` cells, or none at all, is a cut-off or
    /// garbled file: logged like a fault.
    void checkHeader(const HCSVFile& csv, size_t columns);

    void fault(size_t row, const char* column, const std::string& what);
    bool hadFault() const { return m_faulted; }

private:
    std::string m_fileName;
    bool m_faulted = false;
};
