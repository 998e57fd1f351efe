/*
 * Converts CSV cell text to numbers in two layers. The free functions are lenient and report
 * nothing; the CsvNumber methods also check for trailing text and range, and report through one
 * shared log limit. That limit is m_faulted, set by the cell checks and by checkHeader alike: it
 * keeps the log to one line per object, and a returned value never depends on it.
 */
#include "data/CsvNumber.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "data/HCSVFile.h"
#include "engine/base/Log.h"

int csvToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next step near 21.5 billion, well inside long long.
        // The limit is one above INT_MAX so that -2147483648 still comes out exactly; without the
        // sign the same value becomes INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double csvToDouble(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    // Text such as 1e999 makes strtod return infinity, which reads 0 here like text without a
    // number.
    if (end == begin || !std::isfinite(value)) return 0.0;
    return value;
}

namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// True when only blanks stand from `pos` to the end of `text`.
bool blankFrom(const std::string& text, size_t pos) {
    for (size_t i = pos; i < text.size(); ++i)
        if (!isBlank(text[i])) return false;
    return true;
}

} // namespace

void CsvNumber::fault(size_t row, const char* column, const std::string& what) {
    if (m_faulted) return;
    m_faulted = true;
    ELOG_WARN("CSV file \"%s\": row %zu (after the header), column %s %s (further faults in this file are not logged)",
              m_fileName.c_str(), row, column, what.c_str());
}

int CsvNumber::toInt(const std::string& cell, size_t row, const char* column, int lo, int hi, int def) {
    if (blankFrom(cell, 0)) return def;
    size_t i = 0;
    while (i < cell.size() && isBlank(cell[i])) ++i;
    size_t digits = i;
    if (digits < cell.size() && (cell[digits] == '+' || cell[digits] == '-')) ++digits;
    size_t end = digits;
    while (end < cell.size() && cell[end] >= '0' && cell[end] <= '9') ++end;
    // A lone sign or a word ends up here, since no digit moved end past digits.
    if (end == digits) {
        fault(row, column, "is not a whole number");
        return def;
    }
    // No return here: 12abc is logged and still goes on to the range check as 12.
    if (!blankFrom(cell, end)) fault(row, column, "has text after its number");
    const int value = csvToInt(cell);
    if (value < lo || value > hi) {
        fault(row, column, "is outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return def;
    }
    return value;
}

float CsvNumber::toFloat(const std::string& cell, size_t row, const char* column, float lo, float hi, float def) {
    if (blankFrom(cell, 0)) return def;
    const char* begin = cell.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin) {
        fault(row, column, "is not a number");
        return def;
    }
    if (!blankFrom(cell, static_cast<size_t>(end - begin))) fault(row, column, "has text after its number");
    if (!(value >= static_cast<double>(lo) && value <= static_cast<double>(hi))) { // NaN and infinities too
        fault(row, column, "is outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return def;
    }
    return static_cast<float>(value);
}

void CsvNumber::checkHeader(const HCSVFile& csv, size_t columns) {
    // An empty or missing file was named by the reader already.
    if (csv.getRowCount() == 0 || m_faulted) return;
    // Counting stops at the first empty cell, so a header a,,c with 3 columns needed counts as 1
    // and is logged.
    size_t cells = 0;
    while (cells < columns && !csv.getData(0, static_cast<unsigned>(cells)).empty()) ++cells;
    if (cells >= columns) return;
    m_faulted = true;
    ELOG_WARN("CSV file \"%s\": its header has %zu of the %zu columns its rows need (cut off or garbled?)",
              m_fileName.c_str(), cells, columns);
}
