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
    // Saturates at Earliest() and Latest(); NaN moves nothing.
    DateTime PlusSeconds(double seconds) const;
    // The dates the game keeps, years 1970 to 9999: a clock or a save outside them is wrong.
    static constexpr DateTime Earliest() { return {0}; }
    static constexpr DateTime Latest() { return {253402300799999999}; }
    // This moment brought into Earliest()..Latest().
    DateTime Clamped() const;
    // "yyyy-MM-ddTHH:mm:ss.ffffff", the form the save file stores.
    std::string ToIso() const;
    // "yyyy-MM-dd HH:mm:ss", the form analytics reports.
    std::string ToClientTime() const;
    // Parses ToIso's form (fraction optional); false on anything else.
    static bool FromIso(const std::string& text, DateTime& out);
};

}  // namespace platform
