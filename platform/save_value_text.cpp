/*
 * Converts one typed save value to tagged JSON text and back. EncodeSaveValue takes the tag from
 * the type the variant holds; DecodeSaveValue uses the tag to choose a reader and accepts the
 * value only if it fits that type. Whole numbers, flags and lists travel as plain JSON,
 * floating-point numbers and dates as strings. The tags on both sides must stay in step, or stored
 * values become unreadable.
 */
#include "platform/save_value_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Floats travel as text so that NaN and the infinities survive.
std::string NumberText(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

// The first position from `i` on that is not a digit; getting `i` back means there was none.
size_t Digits(const std::string& text, size_t i) {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i;
}

// A JSON number, or the words printf gives NaN and the infinities; nothing strtod alone would
// also take (hexadecimal, leading spaces, "infinity").
bool IsNumberText(const std::string& text) {
    if (text == "nan" || text == "-nan" || text == "inf" || text == "-inf") return true;
    // "-1.5e+3" runs from 1 to 2 for the whole part, to 4 for the fraction and to 7, its full
    // length, for the exponent. "1." and ".5" fail, as each part needs a digit.
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    size_t end = Digits(text, i);
    if (end == i) return false;
    if (end < text.size() && text[end] == '.') {
        i = end + 1;
        end = Digits(text, i);
        if (end == i) return false;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        i = end + 1;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        end = Digits(text, i);
        if (end == i) return false;
    }
    return end == text.size();
}

bool ParseNumber(const nlohmann::json& j, double& out) {
    // A bare JSON number is refused; only the string form that NumberText writes is read.
    if (!j.is_string()) return false;
    std::string text = j.get<std::string>();
    if (!IsNumberText(text)) return false;
    out = std::strtod(text.c_str(), nullptr);
    return true;
}

// A whole number that an int32 holds; a wider one would wrap silently.
bool ParseInt(const nlohmann::json& j, int32_t& out) {
    if (!j.is_number_integer()) return false;
    // The parser keeps non-negative numbers unsigned and negative ones signed. Each is compared at
    // its full width, so 4294967297 is refused instead of wrapping to 1.
    bool fits = j.is_number_unsigned() ? std::in_range<int32_t>(j.get<uint64_t>())
                                       : std::in_range<int32_t>(j.get<int64_t>());
    if (!fits) return false;
    out = j.get<int32_t>();
    return true;
}

}  // namespace

std::string EncodeSaveValue(const SaveValue& value) {
    nlohmann::json j;
    // 9 digits for a float and 17 for a double are enough to read back the same value: 0.1f is
    // written as "0.100000001".
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>)
                j = {{"type", "int"}, {"value", v}};
            else if constexpr (std::is_same_v<T, bool>)
                j = {{"type", "bool"}, {"value", v}};
            else if constexpr (std::is_same_v<T, float>)
                j = {{"type", "float"}, {"value", NumberText(v, 9)}};
            else if constexpr (std::is_same_v<T, double>)
                j = {{"type", "double"}, {"value", NumberText(v, 17)}};
            else if constexpr (std::is_same_v<T, std::vector<int32_t>>)
                j = {{"type", "int_list"}, {"value", v}};
            else
                j = {{"type", "datetime"}, {"value", v.ToIso()}};
        },
        value);
    return j.dump();
}

bool DecodeSaveValue(const std::string& text, SaveValue& out) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Text that is not JSON parses to a discarded value, which is no object and so fails here too.
    if (!j.is_object() || !j.contains("type") || !j.contains("value") || !j["type"].is_string())
        return false;
    const std::string type = j["type"];
    const nlohmann::json& v = j["value"];
    double number = 0;
    int32_t whole = 0;
    // Tag and value are tested together, so a known tag with an unfit value falls through to the
    // final else.
    if (type == "int" && ParseInt(v, whole)) {
        out = whole;
    } else if (type == "bool" && v.is_boolean()) {
        out = v.get<bool>();
    } else if (type == "float" && ParseNumber(v, number)) {
        out = static_cast<float>(number);
    } else if (type == "double" && ParseNumber(v, number)) {
        out = number;
    } else if (type == "int_list" && v.is_array()) {
        // Collected apart from `out`, so a bad item halfway leaves `out` unchanged.
        std::vector<int32_t> list;
        for (auto& item : v) {
            if (!ParseInt(item, whole)) return false;
            list.push_back(whole);
        }
        out = list;
    } else if (type == "datetime" && v.is_string()) {
        DateTime when;
        if (!DateTime::FromIso(v.get<std::string>(), when)) return false;
        out = when;
    } else {
        return false;
    }
    return true;
}

}  // namespace platform
