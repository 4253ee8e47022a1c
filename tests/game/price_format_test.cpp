#include "game/progression/price_format.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(PriceFormatTest, FormatsEachMagnitude) {
    const platform::Culture english{",", "."};
    const platform::Culture german{".", ","};
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double price;
        const platform::Culture& culture;
        const char* text;
    } cases[] = {
        {999, english, "$999"},
        {999.4, english, "$999"},
        {999.6, english, "$1,000"},
        {1000, english, "$1.00k"},
        {1234, english, "$1.23k"},
        {1235, english, "$1.24k"},
        {999999, english, "$1,000.00k"},
        {1500000, english, "$1.50m"},
        {2.5e9, english, "$2.50b"},
        {1.5e12, english, "$1.50t"},
        // The float nearest 1e12 is 999999995904, which lifts this over the half.
        {1234999999999, english, "$1.24t"},
        // Divided by the float nearest 1e30, which is slightly above it.
        {1e32, english, "$100.00no"},
        {2e33, english, "$"},
        {0, english, "$"},
        {0.005, english, "$"},
        {0.4, english, "$0"},
        {0.5, english, "$1"},
        // The logarithm of a negative price is NaN, which counts as the first group.
        {-1234.56, english, "$-1,235"},
        {std::nan(""), english, "$NaN"},
        {kInf, english, "$"},
        {1234, german, "$1,23k"},
        {1234567, german, "$1,23m"},
        {999.6, german, "$1.000"},
        {999999, german, "$1.000,00k"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PriceFormat(c.price, c.culture), c.text) << c.price;
    }
}

}  // namespace
}  // namespace game
