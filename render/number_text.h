#pragma once
#include <optional>
#include <string>

namespace render {

// The first number in a text such as "$1.23k" or "1 234,50 €", with what stands around it
// and how its digits are written, so that another value can be written the same way.
struct NumberText {
    std::string prefix, suffix;
    double value = 0;
    int decimals = 0;
    std::string decimalMark = ".";
    std::string groupMark;  // empty when the whole part is not grouped

    // Nothing when the text holds no digit.
    static std::optional<NumberText> Parse(const std::string& text);
    // The text again with `value` written in place of its number.
    std::string With(double value) const;
    // Both texts write their number between the same words, e.g. "$" and "k".
    bool SameUnit(const NumberText& other) const {
        return prefix == other.prefix && suffix == other.suffix;
    }
};

}  // namespace render
