#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace engine {

class Component;

// Delayed routines and delayed calls by method name. Every entry belongs to a component
// and is cancelled when that component is destroyed; entries of long-lived objects
// survive scene changes.
class Scheduler {
  public:
    // Runs `routine` once `seconds` of game time have passed.
    void After(Component& owner, double seconds, std::function<void()> routine);
    // Calls the registered method `method` of `owner` after `seconds`; false when the
    // class has no such method.
    bool Invoke(Component& owner, const std::string& method, double seconds);
    void CancelAll(const Component& owner);
    // Runs every entry due at `now`, in order of due time, then of scheduling.
    void Run(double now);
    void SetNow(double now) { now_ = now; }
    size_t Pending() const { return entries_.size(); }

  private:
    struct Entry {
        Component* owner;
        std::function<void()> routine;
    };
    std::map<std::pair<double, uint64_t>, Entry> entries_;
    uint64_t nextId_ = 0;
    double now_ = 0;
};

}  // namespace engine
