/*
 * Turns CSV cell text into numbers without ever failing: trailing text is ignored, so "12abc"
 * gives 12.
 */
#include "data/CsvNumber.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

int csvToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding at 2147483648, one above INT_MAX, stops long digit runs from overflowing and
        // still lets "-2147483648" reach INT_MIN exactly.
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
    // Infinities and NaN also become 0.
    if (end == begin || !std::isfinite(value)) return 0.0;
    return value;
}
