#include "platform/date_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;
// The Gregorian calendar repeats every 400 years, which hold exactly this many days.
constexpr int64_t kDaysPer400Years = 146097;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsLeap(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The arithmetic counts years from March so that the leap day falls at the end of a year;
// `dayOfYear` then follows from the month by a linear formula (153 days per five months).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    int64_t y = month <= 2 ? year - 1 : year;
    int64_t era = FloorDiv(y, 400);
    int64_t yearOfEra = y - era * 400;
    int64_t marchMonth = month > 2 ? month - 3 : month + 9;
    int64_t dayOfYear = (153 * marchMonth + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * kDaysPer400Years + dayOfEra - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t days) {
    int64_t shifted = days + 719468;
    int64_t era = FloorDiv(shifted, kDaysPer400Years);
    int64_t dayOfEra = shifted - era * kDaysPer400Years;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t marchMonth = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * marchMonth + 2) / 5 + 1);
    int month = static_cast<int>(marchMonth < 10 ? marchMonth + 3 : marchMonth - 9);
    int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

struct Fields {
    Civil date;
    int hour, minute, second, micros;
};

Fields Split(int64_t localMicros) {
    int64_t days = FloorDiv(localMicros, kMicrosPerDay);
    // The remainder directly: days * kMicrosPerDay can lie outside int64 near its limits.
    int64_t inDay = localMicros % kMicrosPerDay;
    if (inDay < 0) inDay += kMicrosPerDay;
    int64_t seconds = inDay / kMicrosPerSecond;
    return {CivilFromDays(days), static_cast<int>(seconds / 3600),
            static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
            static_cast<int>(inDay % kMicrosPerSecond)};
}

// Four digits for the years people meet; the far past and future only need to survive a
// round trip through the save file.
std::string FormatDate(const Civil& date) {
    char buf[48];
    if (date.year < 0) {
        std::snprintf(buf, sizeof buf, "-%04lld-%02d-%02d", static_cast<long long>(-date.year),
                      date.month, date.day);
    } else {
        std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(date.year),
                      date.month, date.day);
    }
    return buf;
}

// Reads exactly `count` digits at `pos`.
bool ReadDigits(const std::string& text, size_t& pos, size_t count, int64_t& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(const std::string& text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::PlusSeconds(double seconds) const {
    DateTime from = Clamped();
    if (std::isnan(seconds)) return from;
    // The whole span of kept dates, so that the step below stays inside int64.
    constexpr double kSpan = 253402300800.0;
    if (seconds >= kSpan) return Latest();
    if (seconds <= -kSpan) return Earliest();
    return DateTime{from.localMicros + static_cast<int64_t>(seconds * 1e6)}.Clamped();
}

DateTime DateTime::Clamped() const {
    return {std::clamp(localMicros, Earliest().localMicros, Latest().localMicros)};
}

std::string DateTime::ToIso() const {
    Fields f = Split(localMicros);
    char time[32];
    std::snprintf(time, sizeof time, "T%02d:%02d:%02d.%06d", f.hour, f.minute, f.second, f.micros);
    return FormatDate(f.date) + time;
}

std::string DateTime::ToClientTime() const {
    Fields f = Split(localMicros);
    char time[16];
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", f.hour, f.minute, f.second);
    return FormatDate(f.date) + time;
}

bool DateTime::FromIso(const std::string& text, DateTime& out) {
    size_t pos = 0;
    bool negative = pos < text.size() && text[pos] == '-';
    if (negative) ++pos;
    size_t yearDigits = 0;
    while (pos + yearDigits < text.size() && text[pos + yearDigits] >= '0' &&
           text[pos + yearDigits] <= '9') {
        ++yearDigits;
    }
    // Six digits reach past both ends of the representable range; more can only overflow.
    if (yearDigits < 4 || yearDigits > 6) return false;
    int64_t year, month, day, hour, minute, second, fraction = 0;
    if (!ReadDigits(text, pos, yearDigits, year) || !Expect(text, pos, '-') ||
        !ReadDigits(text, pos, 2, month) || !Expect(text, pos, '-') ||
        !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') ||
        !ReadDigits(text, pos, 2, minute) || !Expect(text, pos, ':') ||
        !ReadDigits(text, pos, 2, second)) {
        return false;
    }
    if (pos < text.size()) {
        if (!Expect(text, pos, '.')) return false;
        size_t digits = text.size() - pos;
        if (digits < 1 || digits > 6 || !ReadDigits(text, pos, digits, fraction)) return false;
        for (; digits < 6; ++digits) fraction *= 10;
    }
    if (negative) year = -year;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, static_cast<int>(month)) ||
        hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    int64_t days = DaysFromCivil(year, static_cast<int>(month), static_cast<int>(day));
    int64_t inDay = ((hour * 60 + minute) * 60 + second) * kMicrosPerSecond + fraction;
    // Before 1970 the day's start can lie below int64's range while the moment itself does not,
    // so step from the following midnight instead.
    if (days < 0) {
        days += 1;
        inDay -= kMicrosPerDay;
    }
    int64_t micros;
    if (__builtin_mul_overflow(days, kMicrosPerDay, &micros) ||
        __builtin_add_overflow(micros, inDay, &micros)) {
        return false;
    }
    out.localMicros = micros;
    return true;
}

}  // namespace platform
