#include <gtest/gtest.h>

#include <string>

#include "render/number_text.h"

namespace {

// A rolling counter writes its passing values as the label writes its own: the same words
// around the number, the same decimals and the same marks, in each culture's way.
TEST(NumberTextTest, AValueIsWrittenAsTheTextWritesItsNumber) {
    const struct {
        const char* text;
        double value;       // read from the text
        double other;       // written in its place
        const char* again;  // the text then
    } cases[] = {
        {"$999", 999, 120.4, "$120"},
        {"$1.23k", 1.23, 1.2, "$1.20k"},
        {"$4,50m", 4.5, 4.056, "$4,06m"},                          // a comma for decimals
        {"1,234.50", 1234.5, 98765.4321, "98,765.43"},             // grouped thousands
        {"1.234,50", 1234.5, 1000000, "1.000.000,00"},             // German marks
        {"1\u202f234,50", 1234.5, 7, "7,00"},                      // French narrow space
        {"<sprite index=0> $17", 17, 18, "<sprite index=0> $18"},  // digits in the tag stay
    };
    for (const auto& c : cases) {
        auto n = render::NumberText::Parse(c.text);
        ASSERT_TRUE(n) << c.text;
        EXPECT_DOUBLE_EQ(n->value, c.value) << c.text;
        EXPECT_EQ(n->With(c.value), c.text);
        EXPECT_EQ(n->With(c.other), c.again) << c.text;
    }
    EXPECT_FALSE(render::NumberText::Parse("$"));
    EXPECT_FALSE(render::NumberText::Parse(""));
    EXPECT_FALSE(
        render::NumberText::Parse("$1.00k")->SameUnit(*render::NumberText::Parse("$1.00m")));
}

}  // namespace
