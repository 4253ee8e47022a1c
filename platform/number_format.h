#pragma once
#include <string>
#include <string_view>

namespace platform {

// The separators of a number-format culture. English is the default.
struct Culture {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
    std::string name = "en";
};

// The game's own table: English, German and French (which groups with U+202F). A locale
// name such as "de_DE.UTF-8" or "fr-FR" picks by its language; anything else is English.
const Culture& CultureNamed(std::string_view localeName);
// The device's culture, as the front end set it; English until then (a headless run keeps
// English whatever the machine's locale).
const Culture& DeviceCulture();
void SetDeviceCulture(const Culture& culture);
// The culture labels are written in: the device's, until the player picks another.
const Culture& CurrentCulture();
void UseCulture(const Culture& culture);

// "N<decimals>": grouped by thousands, `decimals` places, halves rounded away from zero
// on the exact binary value.
std::string FormatN(double value, int decimals, const Culture& culture = CurrentCulture());
// "F<decimals>": no grouping, `decimals` places, halves away from zero.
std::string FormatF(double value, int decimals, const Culture& culture = CurrentCulture());
// "D<digits>" of an integer: padded with zeros to at least `digits` digits; the custom
// format "00" is FormatD(value, 2).
std::string FormatD(long long value, int digits);
// General form of a float: at most 7 significant digits, no grouping, no trailing zeros.
std::string FormatGeneral(float value, const Culture& culture = CurrentCulture());
// General form of a double: at most 15 significant digits, decimals kept.
std::string FormatGeneral(double value, const Culture& culture = CurrentCulture());

}  // namespace platform
