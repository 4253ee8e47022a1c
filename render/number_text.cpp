/*
 * Takes the first number out of a text and writes other values back in the same style. Parse
 * collects runs of digits and the marks between them, decides whether the last mark is the decimal
 * one, and keeps the text on both sides. With formats from those fields alone and ignores the
 * stored value, so one parsed text can serve for many values.
 */
#include "render/number_text.h"

#include <cmath>
#include <vector>

namespace render {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of a digit separator at `at` (".", ",", "'", a no-break or narrow no-break
// space), or 0.
size_t SeparatorAt(const std::string& text, size_t at) {
    // The no-break spaces are UTF-8 sequences of two and three bytes, so the result is a length in
    // bytes, not characters.
    for (const char* mark : {".", ",", "'", "\xc2\xa0", "\xe2\x80\xaf"}) {
        std::string m(mark);
        if (text.compare(at, m.size(), m) == 0) return m.size();
    }
    return 0;
}

}  // namespace

std::optional<NumberText> NumberText::Parse(const std::string& text) {
    // The first digit outside rich-text tags such as "<sprite index=0>".
    size_t start = 0;
    // Digits inside a closed tag are jumped over; a "<" with no ">" after it is passed like an
    // ordinary character.
    while (start < text.size() && !IsDigit(text[start])) {
        size_t close = text[start] == '<' ? text.find('>', start) : std::string::npos;
        start = close == std::string::npos ? start + 1 : close + 1;
    }
    if (start >= text.size()) return std::nullopt;
    std::vector<std::string> marks;
    std::vector<std::string> runs(1);  // the digit runs between the marks
    size_t at = start;
    while (at < text.size()) {
        if (IsDigit(text[at])) {
            runs.back() += text[at++];
            continue;
        }
        size_t mark = SeparatorAt(text, at);
        // A mark belongs to the number only when a digit follows it, so the full stop of "1,234."
        // goes to the suffix.
        if (!mark || at + mark >= text.size() || !IsDigit(text[at + mark])) break;
        marks.push_back(text.substr(at, mark));
        runs.emplace_back();
        at += mark;
    }
    NumberText n;
    n.prefix = text.substr(0, start);
    n.suffix = text.substr(at);
    // The last mark is the decimal one unless it groups three digits like the marks before it.
    bool lastIsDecimal = !marks.empty() && (runs.back().size() != 3 ||
                                            (marks.size() > 1 && marks.back() != marks[0]));
    // "1,234" is read as 1234, "1.23" as 1.23 with two decimals, and "1,234.567" as a decimal
    // because its marks differ.
    std::string whole, fraction;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (lastIsDecimal && i + 1 == runs.size())
            fraction = runs[i];
        else
            whole += runs[i];
    }
    if (lastIsDecimal) n.decimalMark = marks.back();
    if (marks.size() > (lastIsDecimal ? 1u : 0u)) n.groupMark = marks[0];
    n.decimals = static_cast<int>(fraction.size());
    n.value = std::stod(whole + (fraction.empty() ? "" : "." + fraction));
    return n;
}

std::string NumberText::With(double v) const {
    double scale = std::pow(10.0, decimals);
    // Negative values are written as 0. Working in whole units of the last decimal lets rounding
    // carry into the whole part.
    auto units = static_cast<long long>(std::llround(std::max(v, 0.0) * scale));
    std::string digits = std::to_string(units);
    // Zeros are added until one digit is left before the decimals: with two decimals, 0.05 gives
    // "5", then "005", then "0" and "05".
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<size_t>(decimals + 1) - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    std::string fraction = digits.substr(whole.size());
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A mark goes in wherever a multiple of three digits remains: 1234567 gets one before the
        // 2 and one before the 5.
        if (i > 0 && !groupMark.empty() && (whole.size() - i) % 3 == 0) grouped += groupMark;
        grouped += whole[i];
    }
    return prefix + grouped + (decimals ? decimalMark + fraction : "") + suffix;
}

}  // namespace render
