#include "game/progression/price_format.h"

#include <array>
#include <climits>
#include <cmath>

namespace game {

namespace {

// Truncation toward zero that clamps instead of overflowing; NaN gives 0.
int SaturatingTruncate(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

constexpr std::array<const char*, 10> kSuffixes = {"k",  "m",  "b",  "t",  "qa",
                                                   "qi", "sx", "sp", "oc", "no"};

}  // namespace

std::string PriceFormat(double price, const platform::Culture& culture) {
    int group = SaturatingTruncate(std::floor(std::log10(price)) / 3.0);
    // Zero, fractions of a cent and anything past the last suffix show no amount.
    if (group < 0 || group > static_cast<int>(kSuffixes.size())) return "$";
    // The power is taken in single precision on purpose: from 1e12 on it is the nearest
    // float, which is what the displayed prices have always been divided by.
    double scaled = price / static_cast<double>(std::pow(10.0f, static_cast<float>(3 * group)));
    // Appended, not "$" + text: GCC 12 at -O3 warns falsely (-Wrestrict) about that copy.
    std::string text = "$";
    text += platform::FormatN(scaled, group == 0 ? 0 : 2, culture);
    if (group > 0) text += kSuffixes[static_cast<size_t>(group - 1)];
    return text;
}

std::string LevelCount(int32_t levels) {
    return levels > 1 ? " \u00d7" + std::to_string(levels) : std::string();
}

}  // namespace game
