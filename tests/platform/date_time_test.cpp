/*
 * Checks the conversion between a count of microseconds in local time and its text forms, then the
 * system clock that produces such counts. Fixed moments pin down the calendar, random values check
 * that nothing is lost on the way to ISO text and back, and a list of bad strings shows what the
 * parser refuses. The clock test switches the process time zone through ScopedEnv.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace platform {
namespace {

// One moment in three forms: microseconds since 1970-01-01 on the local clock, ISO text with six
// decimals, and the client form. The client form drops the fraction by rounding down, so -1
// becomes 23:59:59 of the day before and not midnight.
struct Known {
    int64_t micros;
    const char* iso;
    const char* client;
};

// Leap days of ordinary, century and 400-year leap years, the day before the epoch, year 1
// and the edges of four-digit years.
const Known kKnown[] = {
    {0, "1970-01-01T00:00:00.000000", "1970-01-01 00:00:00"},
    {-1, "1969-12-31T23:59:59.999999", "1969-12-31 23:59:59"},
    {951782400123456, "2000-02-29T00:00:00.123456", "2000-02-29 00:00:00"},
    {1709251199999999, "2024-02-29T23:59:59.999999", "2024-02-29 23:59:59"},
    {-2203891200000000, "1900-03-01T00:00:00.000000", "1900-03-01 00:00:00"},
    {-11670955199999999, "1600-02-29T12:00:00.000001", "1600-02-29 12:00:00"},
    {-62135596800000000, "0001-01-01T00:00:00.000000", "0001-01-01 00:00:00"},
    {-62135596800000001, "0000-12-31T23:59:59.999999", "0000-12-31 23:59:59"},
    {253402300799999999, "9999-12-31T23:59:59.999999", "9999-12-31 23:59:59"},
};

TEST(DateTime, FormatsKnownMoments) {
    for (const Known& k : kKnown) {
        SCOPED_TRACE(k.iso);
        EXPECT_EQ(DateTime{k.micros}.ToIso(), k.iso);
        EXPECT_EQ(DateTime{k.micros}.ToClientTime(), k.client);
        // Starts from a value that appears in no row; from zero, the epoch row would pass even if
        // the parser wrote nothing.
        DateTime parsed{12345};
        ASSERT_TRUE(DateTime::FromIso(k.iso, parsed));
        EXPECT_EQ(parsed.localMicros, k.micros);
    }
}

TEST(DateTime, EveryValueSurvivesIso) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    // Besides both ends of the range, these are the start of the day before the epoch and the last
    // microsecond of the epoch's own day, where a wrong rounding of negative values would show.
    std::vector<int64_t> values = {std::numeric_limits<int64_t>::min(),
                                   std::numeric_limits<int64_t>::max(), -86400000000, 86399999999};
    for (int i = 0; i < 2000; ++i) values.push_back(static_cast<int64_t>(rng()));
    // Values near the present exercise the common case more densely than the full range does.
    for (int i = 0; i < 2000; ++i) values.push_back(static_cast<int64_t>(rng() % (1ull << 52)));
    for (int64_t micros : values) {
        std::string iso = DateTime{micros}.ToIso();
        DateTime parsed;
        ASSERT_TRUE(DateTime::FromIso(iso, parsed)) << iso;
        ASSERT_EQ(parsed.localMicros, micros) << iso;
    }
}

// Digits after the dot count as a decimal fraction: ".5" is 500000 microseconds, not 5, and
// ".000123" is 123.
TEST(DateTime, FractionIsOptionalAndScaled) {
    const std::pair<const char*, int64_t> cases[] = {
        {"2024-02-29T23:59:59", 1709251199000000},
        {"2024-02-29T23:59:59.5", 1709251199500000},
        {"2024-02-29T23:59:59.000123", 1709251199000123},
    };
    for (const auto& [text, micros] : cases) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::FromIso(text, parsed)) << text;
        EXPECT_EQ(parsed.localMicros, micros) << text;
    }
}

TEST(DateTime, MalformedTextIsRejected) {
    const char* bad[] = {
        "",
        "2024-02-29",
        "2024-02-29 23:59:59",          // the client form
        "2024-02-29T23:59:59.",         // dot without digits
        "2024-02-29T23:59:59.1234567",  // more than micros
        "2024-02-29T23:59:59Z",
        " 2024-02-29T23:59:59",
        "2023-02-29T00:00:00",  // not a leap year
        "1900-02-29T00:00:00",  // century, not a leap year
        "2024-04-31T00:00:00",
        "2024-13-01T00:00:00",
        "2024-00-01T00:00:00",
        "2024-01-00T00:00:00",
        "2024-01-01T24:00:00",
        "2024-01-01T00:60:00",
        "2024-01-01T00:00:60",
        "2024-1-01T00:00:00",
        "24-01-01T00:00:00",
        "+2024-01-01T00:00:00",
        "2024-01-01T00:00:0x",
        "9999999-01-01T00:00:00",
        "294248-01-01T00:00:00",  // past the largest representable moment
        "-290309-01-01T00:00:00",
    };
    for (const char* text : bad) {
        // A failed parse must leave the output untouched, so a caller keeps the value it had; 42
        // makes a partial write visible.
        DateTime parsed{42};
        EXPECT_FALSE(DateTime::FromIso(text, parsed)) << text;
        EXPECT_EQ(parsed.localMicros, 42) << text;
    }
}

// Sets an environment variable for the scope, restoring the old value after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
        // The C library caches the time zone, so a changed TZ must be announced before local times
        // follow it. The destructor does the same after restoring the old value.
        tzset();
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
        tzset();
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemClock, NowIsLocalTimeAndShiftMovesIt) {
    // Half-hour zones catch offsets rounded to hours; POSIX writes east of UTC as negative.
    for (auto [tz, offset] : {std::pair{"UTC0", 0}, {"IST-5:30", 19800}, {"XST+9:30", -34200}}) {
        SCOPED_TRACE(tz);
        // Declared before the clock, so the zone is already in force when the clock is made and
        // lasts until after it is gone.
        ScopedEnv zone("TZ", tz);
        SystemClock clock;
        EXPECT_EQ(clock.UtcOffsetSeconds(), offset);
        int64_t before = std::time(nullptr);
        DateTime now = clock.Now();
        // Taking the offset away turns local time back into Unix time. For IST-5:30 it is 5 × 3600
        // + 30 × 60 = 19800 s. The tolerance of 2 s covers whole-second rounding and the time
        // between the two readings.
        EXPECT_NEAR(static_cast<double>(now.localMicros) / 1e6 - offset,
                    static_cast<double>(before), 2.0);
        // UnixSeconds has to undo the offset by itself and reach the same moment.
        EXPECT_NEAR(static_cast<double>(clock.UnixSeconds(now)), static_cast<double>(before), 2.0);
        clock.Shift(3600.5);
        EXPECT_NEAR(clock.Now().SecondsSince(now), 3600.5, 2.0);
    }
}

}  // namespace
}  // namespace platform
