/*
 * Keeps arrivals and deliveries in one time-ordered queue and turns them into per-minute rates.
 * Both recording calls go through Record, which trims the front before appending, so event times
 * must not run backwards between calls. The rate queries trim nothing: Sum filters by time, and
 * PerMinute scales the result by the seconds since Reset.
 */
#include "game/production/flow_meter.h"

#include <algorithm>

#include "engine/engine.h"

namespace game {

double FlowMeter::Now(const engine::Engine& engine) {
    return static_cast<double>(engine.stepCount) * static_cast<double>(engine.stepLength);
}

void FlowMeter::Reset(double now) {
    events_.clear();
    start_ = now;
}

void FlowMeter::FactoryArrival(int factoryID, double packages, double now) {
    // A negative slot is raised to 0, because -1 would make the arrival count as an office
    // delivery.
    Record({now, std::max(factoryID, 0), packages, 0});
}

void FlowMeter::OfficeDelivery(double packages, double money, double now) {
    Record({now, kOffice, packages, money});
}

void FlowMeter::Record(const Event& event) {
    Trim(event.time);
    events_.push_back(event);
}

// An event exactly 60 seconds old goes, the same limit as in Sum: at 100, time 40 is dropped and
// 41 stays.
void FlowMeter::Trim(double now) {
    while (!events_.empty() && events_.front().time <= now - kWindow) events_.pop_front();
}

double FlowMeter::Measured(double now) const {
    return std::clamp(now - start_, 0.0, kWindow);
}

double FlowMeter::PerMinute(double sum, double now) const {
    double seconds = Measured(now);
    // 30 packages in the first 20 seconds give 30 * 60 / 20 = 90; with no time measured the rate
    // is 0 instead of a division by zero.
    return seconds > 0 ? sum * 60.0 / seconds : 0;
}

template <class Take>
double FlowMeter::Sum(double now, Take take) const {
    double sum = 0;
    for (const Event& e : events_)
        if (e.time > now - kWindow && e.time <= now) sum += take(e);
    return sum;
}

double FlowMeter::FactoryPerMinute(int factoryID, double now) const {
    return PerMinute(
        Sum(now, [&](const Event& e) { return e.factoryID == factoryID ? e.packages : 0.0; }), now);
}

double FlowMeter::IntakePerMinute(double now) const {
    return PerMinute(Sum(now, [](const Event& e) { return e.factoryID >= 0 ? e.packages : 0.0; }),
                     now);
}

double FlowMeter::DeliveredPerMinute(double now) const {
    return PerMinute(
        Sum(now, [](const Event& e) { return e.factoryID == kOffice ? e.packages : 0.0; }), now);
}

double FlowMeter::MoneyPerMinute(double now) const {
    // No filter is needed, since factory arrivals are recorded with money 0.
    return PerMinute(Sum(now, [](const Event& e) { return e.money; }), now);
}

}  // namespace game
