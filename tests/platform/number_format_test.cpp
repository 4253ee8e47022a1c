/*
 * Checks how numbers become text, comparing exact strings row by row from tables. FormatN groups
 * thousands, FormatF does not, FormatD pads whole numbers, and FormatGeneral limits the
 * significant digits by the argument's type. The separators come from a Culture passed in; FormatN
 * called without one follows the last UseCulture, which is state shared between calls.
 */
#include "platform/number_format.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

// The group separator comes first, then the decimal one.
const Culture kEnglish{",", "."};
const Culture kGerman{".", ","};

// One row, with the texts expected under kEnglish from FormatN (grouped) and FormatF (plain).
struct FixedCase {
    double value;
    int decimals;
    const char* grouped;
    const char* plain;
};

TEST(NumberFormatTest, FixedRoundsHalvesAwayFromZeroOnTheBinaryValue) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Rounding to even would give 2 for 2.5 and 0.12 for 0.125, both exact halves in binary; here
    // they go to 3 and 0.13. Grouping has to follow rounding, since 999.6 needs a separator only
    // once it has become 1000.
    const FixedCase cases[] = {
        {0.5, 0, "1", "1"},
        {1.5, 0, "2", "2"},
        {2.5, 0, "3", "3"},
        {-2.5, 0, "-3", "-3"},
        {1.125, 2, "1.13", "1.13"},
        // 1.235 is stored just above the half, 1.005 just below it.
        {1.235, 2, "1.24", "1.24"},
        {1.005, 2, "1.00", "1.00"},
        {0.125, 2, "0.13", "0.13"},
        {999.6, 0, "1,000", "1000"},
        {999.995, 2, "1,000.00", "1000.00"},
        {1234.5, 2, "1,234.50", "1234.50"},
        {-1234.56, 0, "-1,235", "-1235"},
        {123, 0, "123", "123"},
        {123456, 1, "123,456.0", "123456.0"},
        {-1234567.891, 2, "-1,234,567.89", "-1234567.89"},
        // Whatever rounds to zero loses its sign.
        {-0.4, 0, "0", "0"},
        {-0.004, 2, "0.00", "0.00"},
        {-0.0, 1, "0.0", "0.0"},
        {0.0, 0, "0", "0"},
        {0.0001, 3, "0.000", "0.000"},
        {0.0005, 3, "0.001", "0.001"},
        {5e-324, 2, "0.00", "0.00"},
        {1e32, 0, "100,000,000,000,000,005,366,162,204,393,472",
         "100000000000000005366162204393472"},
        {std::nan(""), 2, "NaN", "NaN"},
        {kInf, 0, "Infinity", "Infinity"},
        {-kInf, 2, "-Infinity", "-Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " places");
        EXPECT_EQ(FormatN(c.value, c.decimals, kEnglish), c.grouped);
        EXPECT_EQ(FormatF(c.value, c.decimals, kEnglish), c.plain);
    }
}

TEST(NumberFormatTest, FixedUsesTheCultureSeparators) {
    EXPECT_EQ(FormatN(1234567.5, 2, kGerman), "1.234.567,50");
    EXPECT_EQ(FormatF(1234567.5, 1, kGerman), "1234567,5");
    EXPECT_EQ(FormatN(-999.6, 0, kGerman), "-1.000");
}

TEST(NumberFormatTest, EveryFormatInEachCultureOfTheGame) {
    // Names are accepted with either - or _ and with an encoding suffix. French groups with
    // U+202F, a narrow no-break space, and pt_BR gets the same separators as en_US.
    const struct {
        const char* locale;
        const char* n0;
        const char* n1;
        const char* n2;
        const char* f2;
        const char* general;
    } cases[] = {
        {"en_US.UTF-8", "1,234,568", "1,234,567.5", "1,234,567.50", "1234567.50", "12.5"},
        {"de-DE", "1.234.568", "1.234.567,5", "1.234.567,50", "1234567,50", "12,5"},
        {"fr_FR", "1\u202f234\u202f568", "1\u202f234\u202f567,5", "1\u202f234\u202f567,50",
         "1234567,50", "12,5"},
        {"pt_BR", "1,234,568", "1,234,567.5", "1,234,567.50", "1234567.50", "12.5"},
        {"", "1,234,568", "1,234,567.5", "1,234,567.50", "1234567.50", "12.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const Culture& culture = CultureNamed(c.locale);
        EXPECT_EQ(FormatN(1234567.5, 0, culture), c.n0);
        EXPECT_EQ(FormatN(1234567.5, 1, culture), c.n1);
        EXPECT_EQ(FormatN(1234567.5, 2, culture), c.n2);
        EXPECT_EQ(FormatF(1234567.5, 0, culture), "1234568");
        EXPECT_EQ(FormatF(1234567.5, 2, culture), c.f2);
        EXPECT_EQ(FormatGeneral(12.5f, culture), c.general);
    }
    EXPECT_EQ(FormatD(7, 2), "07");  // "D2" and "00" alike
}

TEST(NumberFormatTest, ThePickedCultureReplacesTheDevicesOne) {
    // The choice stays in force after the test ends, so finishing with "en" leaves English
    // separators for later calls that pass no culture.
    UseCulture(CultureNamed("fr"));
    EXPECT_EQ(FormatN(1500.25, 1), "1\u202f500,3");
    UseCulture(CultureNamed("en"));
    EXPECT_EQ(FormatN(1500.25, 1), "1,500.3");
}

TEST(NumberFormatTest, DecimalPadsWithZeros) {
    // The digit count is a minimum and leaves out the sign: -5 at 2 gives -05, and 123 is not cut.
    // The lowest long long has no positive counterpart in its type, so plain negation would
    // overflow.
    const struct {
        long long value;
        int digits;
        const char* text;
    } cases[] = {
        {1, 2, "01"},
        {12, 2, "12"},
        {123, 2, "123"},
        {-5, 2, "-05"},
        {0, 3, "000"},
        {7, 0, "7"},
        {std::numeric_limits<long long>::min(), 1, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatD(c.value, c.digits), c.text) << c.value;
    }
}

TEST(NumberFormatTest, GeneralFloatKeepsSevenSignificantDigits) {
    // Scientific form starts where seven digits no longer reach: 9999999 stays plain, 1e7 becomes
    // 1E+07. On the small side 0.0001 is plain and 0.00001 is not.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1500.0f, "1500"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {-0.25f, "-0.25"},
        {0.0f, "0"},
        {1234567.0f, "1234567"},
        {123456.78f, "123456.8"},
        {1.0f / 3.0f, "0.3333333"},
        {9999999.0f, "9999999"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value, kEnglish), c.text) << c.value;
    }
    EXPECT_EQ(FormatGeneral(12.5f, kGerman), "12,5");
}

TEST(NumberFormatTest, GeneralDoubleKeepsFifteenSignificantDigits) {
    // The sum 0.1 + 0.2 is stored as about 0.30000000000000004, which fifteen digits round to 0.3.
    // The sixteen-digit 1234567890123456 is over the limit, so it turns to scientific form with
    // its final 3456 rounded to 346.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {100.0, "100"},
        {1500.0, "1500"},
        {51250000.0, "51250000"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {-2.75, "-2.75"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e100, "1E+100"},
        {0.000123, "0.000123"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value, kEnglish), c.text) << c.value;
    }
}

}  // namespace
}  // namespace platform
