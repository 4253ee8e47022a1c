#pragma once
#include "engine/component.h"
#include "engine/engine.h"
#include "platform/main_thread.h"

namespace game {

// The engine's scheduler as the services' main-thread queue: the work belongs to `owner`
// and is cancelled with it.
class SchedulerQueue : public platform::MainThreadQueue {
  public:
    explicit SchedulerQueue(engine::Component& owner) : owner_(owner) {}
    void Post(double seconds, std::function<void()> task) override {
        owner_.engine().scheduler.After(owner_, seconds, std::move(task));
    }
    double Now() const override { return owner_.engine().time; }

  private:
    engine::Component& owner_;
};

}  // namespace game
