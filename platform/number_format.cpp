#include "platform/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {
const Culture kCultures[] = {
    {",", ".", "en"},
    {".", ",", "de"},
    {"\u202f", ",", "fr"},
};

// The label culture; the device's until the player picks one.
const Culture* current = nullptr;
const Culture* device = nullptr;
}  // namespace

const Culture& CultureNamed(std::string_view localeName) {
    std::string_view language = localeName.substr(0, localeName.find_first_of("_-.@"));
    for (const Culture& culture : kCultures)
        if (language.size() == 2 &&
            std::equal(language.begin(), language.end(), culture.name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return culture;
    return kCultures[0];
}

const Culture& DeviceCulture() {
    return device ? *device : kCultures[0];
}

void SetDeviceCulture(const Culture& culture) {
    device = &CultureNamed(culture.name);
}

const Culture& CurrentCulture() {
    return current ? *current : DeviceCulture();
}

void UseCulture(const Culture& culture) {
    current = &CultureNamed(culture.name);
}

namespace {

// A non-negative value as 0.digits x 10^intLen, with no leading or trailing zeros in
// `digits`; zero has no digits.
struct Decimal {
    std::string digits;
    int intLen = 0;
};

// The exact decimal expansion of |value| (finite). glibc prints doubles exactly, so asking for
// as many places as the binary fraction really has gives every digit with nothing rounded;
// values widened from floats have short fractions, which keeps this cheap.
Decimal ExactDecimal(double value) {
    value = std::fabs(value);
    Decimal result;
    if (value == 0.0) return result;
    int exponent = 0;
    double mantissa = std::frexp(value, &exponent);
    // value = M * 2^(exponent - 53) with M an integer; its trailing zero bits add no places.
    auto m = static_cast<uint64_t>(std::ldexp(mantissa, 53));
    int places = 53 - exponent - std::countr_zero(m);
    // At most 309 integer digits and 1126 places (the smallest subnormal).
    std::array<char, 1500> buffer;
    int size =
        std::snprintf(buffer.data(), buffer.size(), "%.*f", std::clamp(places, 0, 1126), value);
    std::string text(buffer.data(), static_cast<size_t>(std::max(size, 0)));

    // Split at the first non-digit rather than at '.', whatever LC_NUMERIC says.
    size_t point = text.find_first_not_of("0123456789");
    std::string all = text.substr(0, point);
    if (point != std::string::npos) all += text.substr(point + 1);
    result.intLen = static_cast<int>(point == std::string::npos ? text.size() : point);

    size_t first = all.find_first_not_of('0');
    size_t last = all.find_last_not_of('0');
    result.digits = all.substr(first, last - first + 1);
    result.intLen -= static_cast<int>(first);
    return result;
}

// Keeps the first `keep` digits, rounding half away from zero on the digits dropped.
void RoundTo(Decimal& number, int keep) {
    if (keep >= static_cast<int>(number.digits.size())) return;
    if (keep < 0) {
        // The first dropped digit is an implied leading zero.
        number = Decimal{};
        return;
    }
    bool up = number.digits[static_cast<size_t>(keep)] >= '5';
    number.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && number.digits[static_cast<size_t>(i)] == '9') {
            number.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++number.digits[static_cast<size_t>(i)];
        } else {
            number.digits.insert(number.digits.begin(), '1');
            ++number.intLen;
        }
    }
    size_t last = number.digits.find_last_not_of('0');
    number.digits.resize(last == std::string::npos ? 0 : last + 1);
    if (number.digits.empty()) number = Decimal{};
}

// Digit `index` of the number counted from its first significant digit; zero outside.
char DigitAt(const Decimal& number, int index) {
    if (index < 0 || index >= static_cast<int>(number.digits.size())) return '0';
    return number.digits[static_cast<size_t>(index)];
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string FormatFixed(double value, int decimals, const Culture& culture, bool grouped) {
    if (!std::isfinite(value)) return NonFinite(value);
    decimals = std::clamp(decimals, 0, 99);
    Decimal number = ExactDecimal(value);
    RoundTo(number, number.intLen + decimals);

    std::string out;
    // Anything that rounded to zero is printed unsigned.
    if (value < 0 && !number.digits.empty()) out += '-';
    if (number.intLen <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < number.intLen; ++i) {
            if (grouped && i > 0 && (number.intLen - i) % 3 == 0) out += culture.groupSeparator;
            out += DigitAt(number, i);
        }
    }
    if (decimals > 0) {
        out += culture.decimalSeparator;
        for (int i = 0; i < decimals; ++i) out += DigitAt(number, number.intLen + i);
    }
    return out;
}

std::string FormatSignificant(double value, int precision, const Culture& culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    Decimal number = ExactDecimal(value);
    RoundTo(number, precision);
    if (number.digits.empty()) return "0";

    std::string out;
    if (value < 0) out += '-';
    int exponent = number.intLen - 1;
    // Fixed notation unless the number needs more digits than the precision before the
    // point, or starts further than four zeros after it.
    bool scientific = number.intLen > precision || number.intLen < -3;
    int pointAfter = scientific ? 1 : number.intLen;
    int count = static_cast<int>(number.digits.size());

    if (pointAfter <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < pointAfter; ++i) out += DigitAt(number, i);
    }
    if (count > pointAfter) {
        out += culture.decimalSeparator;
        for (int i = std::min(pointAfter, 0); i < 0; ++i) out += '0';
        for (int i = std::max(pointAfter, 0); i < count; ++i) out += DigitAt(number, i);
    }
    if (scientific) {
        out += exponent < 0 ? "E-" : "E+";
        std::string digits = std::to_string(std::abs(exponent));
        if (digits.size() < 2) digits.insert(digits.begin(), '0');
        out += digits;
    }
    return out;
}

}  // namespace

std::string FormatN(double value, int decimals, const Culture& culture) {
    return FormatFixed(value, decimals, culture, true);
}

std::string FormatF(double value, int decimals, const Culture& culture) {
    return FormatFixed(value, decimals, culture, false);
}

std::string FormatD(long long value, int digits) {
    // Through unsigned so that the most negative value has a magnitude too.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string text = std::to_string(magnitude);
    if (static_cast<int>(text.size()) < digits) {
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    }
    return value < 0 ? "-" + text : text;
}

std::string FormatGeneral(float value, const Culture& culture) {
    return FormatSignificant(value, 7, culture);
}

std::string FormatGeneral(double value, const Culture& culture) {
    return FormatSignificant(value, 15, culture);
}

}  // namespace platform
