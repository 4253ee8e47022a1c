/*
 * Checks that a save value written as text reads back with the same type and exact value, and that
 * text of the wrong shape is refused. Both tests call the encoder and decoder directly, with no
 * store or file between them, and SameValue judges the round trip.
 */
#include "platform/save_value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::DecodeSaveValue;
using platform::EncodeSaveValue;
using platform::SaveValue;

// Compares the types first: std::get throws when the variant holds another alternative, and int 1
// must not pass for true.
bool SameValue(const SaveValue& a, const SaveValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* x = std::get_if<float>(&a)) {
        float y = std::get<float>(b);
        // NaN never equals itself and -0.0f == 0.0f is true, so plain == would fail the first and
        // miss a lost sign on the second.
        return std::isnan(*x) ? std::isnan(y) : std::signbit(*x) == std::signbit(y) && *x == y;
    }
    if (auto* x = std::get_if<double>(&a)) {
        double y = std::get<double>(b);
        return std::isnan(*x) ? std::isnan(y) : std::signbit(*x) == std::signbit(y) && *x == y;
    }
    return a == b;
}

TEST(SaveValueTextTest, EveryTypeComesBackExactly) {
    platform::DateTime when;
    ASSERT_TRUE(platform::DateTime::FromIso("2026-12-22T23:05:01.123456", when));
    // Extremes and special values, where a decimal text most easily loses something: 5e-324 is the
    // smallest double, 1e308 is near the largest.
    const std::vector<SaveValue> values = {
        int32_t{0},
        std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max(),
        true,
        false,
        0.1f,
        -0.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::quiet_NaN(),
        -std::numeric_limits<float>::infinity(),
        0.1,
        1e308,
        5e-324,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        std::vector<int32_t>{},
        std::vector<int32_t>{3, -4, 5},
        when,
    };
    for (const SaveValue& value : values) {
        std::string text = EncodeSaveValue(value);
        SaveValue back;
        // Stops here on failure, since `back` would then hold nothing worth comparing.
        ASSERT_TRUE(DecodeSaveValue(text, back)) << text;
        EXPECT_TRUE(SameValue(value, back)) << text;
    }
}

TEST(SaveValueTextTest, TextItCannotReadIsRefused) {
    for (const char* text :
         {"", "not json", "[]", R"({"type": "int"})", R"({"type": "int", "value": "3"})",
          R"({"type": "int", "value": 1.5})", R"({"type": "float", "value": 3})",
          R"({"type": "double", "value": "3x"})", R"({"type": "int_list", "value": [1, "2"]})",
          R"({"type": "datetime", "value": "yesterday"})", R"({"type": "colour", "value": 1})",
          // Whole numbers wider than 32 bits, which would wrap to another value.
          R"({"type": "int", "value": 4294967296})", R"({"type": "int", "value": -2147483649})",
          R"({"type": "int", "value": 18446744073709551615})",
          R"({"type": "int_list", "value": [1, 2147483648]})",
          // Number texts that only strtod reads.
          R"({"type": "double", "value": "0x1p4"})", R"({"type": "double", "value": " 5"})",
          R"({"type": "float", "value": "infinity"})", R"({"type": "double", "value": "1."})",
          R"({"type": "double", "value": ".5"})", R"({"type": "float", "value": "+1"})"}) {
        // The 7 is a marker: a refused text must leave the caller's value alone, even when a list
        // fails at its second element, as [1, "2"] does.
        SaveValue out = int32_t{7};
        EXPECT_FALSE(DecodeSaveValue(text, out)) << text;
        EXPECT_EQ(std::get<int32_t>(out), 7) << text;
    }
}

}  // namespace
