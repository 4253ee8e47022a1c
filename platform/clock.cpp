#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace platform {
namespace {

struct RealTime {
    timespec wall;
    long gmtoff;
};

RealTime ReadRealTime() {
    RealTime now{};
    clock_gettime(CLOCK_REALTIME, &now.wall);
    tm local{};
    time_t seconds = now.wall.tv_sec;
    if (localtime_r(&seconds, &local) != nullptr) now.gmtoff = local.tm_gmtoff;
    return now;
}

}  // namespace

DateTime SystemClock::Now() const {
    RealTime now = ReadRealTime();
    int64_t localSeconds = static_cast<int64_t>(now.wall.tv_sec) + now.gmtoff;
    DateTime real = DateTime{localSeconds * 1000000 + now.wall.tv_nsec / 1000}.Clamped();
    return DateTime{real.localMicros + shiftMicros_}.Clamped();
}

void SystemClock::Shift(double seconds) {
    if (std::isnan(seconds)) return;
    // At most the whole span of kept dates either way, so the sum in Now() cannot overflow.
    const double span = static_cast<double>(DateTime::Latest().localMicros);
    double micros = static_cast<double>(shiftMicros_) + seconds * 1e6;
    shiftMicros_ = static_cast<int64_t>(std::clamp(micros, -span, span));
}

// The offset in force now, not at the shifted moment, so that UnixSeconds(Now()) moves by
// exactly the shift.
int32_t SystemClock::UtcOffsetSeconds() const {
    return static_cast<int32_t>(ReadRealTime().gmtoff);
}

}  // namespace platform
