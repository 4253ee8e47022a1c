#pragma once
#include <string>

namespace platform {

// The separators of the device's number-format culture. English is the default.
struct Culture {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
};

// The culture the platform reports as current.
const Culture& CurrentCulture();

// "N<decimals>": grouped by thousands, `decimals` places, halves rounded away from zero
// on the exact binary value.
std::string FormatN(double value, int decimals, const Culture& culture = CurrentCulture());
// "F<decimals>": no grouping, `decimals` places, halves away from zero.
std::string FormatF(double value, int decimals, const Culture& culture = CurrentCulture());
// "D<digits>" of an integer: padded with zeros to at least `digits` digits.
std::string FormatD(long long value, int digits);
// General form of a float: at most 7 significant digits, no grouping, no trailing zeros.
std::string FormatGeneral(float value, const Culture& culture = CurrentCulture());
// General form of a double: at most 15 significant digits, decimals kept.
std::string FormatGeneral(double value, const Culture& culture = CurrentCulture());

}  // namespace platform
