#pragma once
#include <deque>

namespace engine {
class Engine;
}

namespace game {

// What the chain really moved: each factory truck unloaded at the office and each office
// delivery paid, kept for the last minute of simulated time. Fed by the trucks as they
// unload; the statistics view reads it and computes nothing of its own.
class FlowMeter {
  public:
    static constexpr double kWindow = 60;  // seconds a count reaches back

    // Simulated seconds: the fixed steps run, which a paused app or a slow frame leaves alone.
    static double Now(const engine::Engine& engine);

    // Forgets every count: a location starts measuring afresh at `now`.
    void Reset(double now);
    // A truck of factory slot `factoryID` unloaded `packages` at the office.
    void FactoryArrival(int factoryID, double packages, double now);
    // An office truck unloaded `packages` at the city and was paid `money`.
    void OfficeDelivery(double packages, double money, double now);

    // Per minute over the seconds measured so far, at most the last kWindow of them.
    double FactoryPerMinute(int factoryID, double now) const;
    double IntakePerMinute(double now) const;  // every factory together
    double DeliveredPerMinute(double now) const;
    double MoneyPerMinute(double now) const;
    // The seconds the rates span: kWindow once a minute has been measured, less before.
    double Measured(double now) const;

  private:
    struct Event {
        double time;
        int factoryID;  // kOffice for a delivery
        double packages;
        double money;
    };
    static constexpr int kOffice = -1;

    void Record(const Event& event);
    // Drops what has left the window; the counts are kept only while they can matter.
    void Trim(double now);
    double PerMinute(double sum, double now) const;
    template <class Take>
    double Sum(double now, Take take) const;

    std::deque<Event> events_;
    double start_ = 0;
};

}  // namespace game
