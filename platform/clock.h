#pragma once
#include <cstdint>

#include "platform/date_time.h"

namespace platform {

// The device clock: local time and the time-zone offset that turns it into Unix time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
    virtual int32_t UtcOffsetSeconds() const = 0;
    // Whole seconds since 1970-01-01 00:00:00 UTC for the local moment `local`.
    int64_t UnixSeconds(const DateTime& local) const {
        int64_t micros = local.localMicros - int64_t{UtcOffsetSeconds()} * 1000000;
        return micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
    }
};

// The operating system's clock, shifted by a settable amount (the driver's `clock +S`).
class SystemClock : public Clock {
  public:
    DateTime Now() const override;
    int32_t UtcOffsetSeconds() const override;
    // Moves the clock; it stays within the dates DateTime keeps, whatever the shift.
    void Shift(double seconds);

  private:
    int64_t shiftMicros_ = 0;
};

// A clock that only moves when told: headless runs advance it with simulated time so that a
// script gives the same result on every run.
class ManualClock : public Clock {
  public:
    ManualClock(DateTime start, int32_t utcOffsetSeconds)
        : now_(start.Clamped()), offset_(utcOffsetSeconds) {}
    DateTime Now() const override { return now_; }
    int32_t UtcOffsetSeconds() const override { return offset_; }
    void Advance(double seconds) { now_ = now_.PlusSeconds(seconds); }

  private:
    DateTime now_;
    int32_t offset_;
};

}  // namespace platform
