#pragma once
#include <string>

/// Decimal text-to-number conversions of the CSV readers: leading blanks, an optional sign and
/// the leading digits; 0 for empty or non-numeric text. Out-of-range values clamp to the int
/// limits instead of overflowing.
int csvToInt(const std::string& text);
/// Leading decimal number (fraction and exponent allowed); 0 when there is none.
double csvToDouble(const std::string& text);
