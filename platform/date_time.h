#pragma once
#include <cstdint>
#include <string>

namespace platform {

// A local calendar date and time of day, in microseconds since 1970-01-01 00:00:00 local time.
// Differences between two values are plain subtractions, as a wall clock shows them.
struct DateTime {
    int64_t localMicros = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    // Seconds from `earlier` to this moment (negative when `earlier` is later).
    double SecondsSince(const DateTime& earlier) const {
        return static_cast<double>(localMicros - earlier.localMicros) / 1e6;
    }
    DateTime PlusSeconds(double seconds) const {
        return {localMicros + static_cast<int64_t>(seconds * 1e6)};
    }
    // "yyyy-MM-ddTHH:mm:ss.ffffff", the form the save file stores.
    std::string ToIso() const;
    // "yyyy-MM-dd HH:mm:ss", the form analytics reports.
    std::string ToClientTime() const;
    // Parses ToIso's form (fraction optional); false on anything else.
    static bool FromIso(const std::string& text, DateTime& out);
};

}  // namespace platform
