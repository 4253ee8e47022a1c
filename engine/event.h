#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A listener's place in an event, held by the listener: the listening ends when the handle goes
// (or is reset), so an object that is destroyed is never called again. An event that goes first
// leaves its handles nothing to end.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            end_ = std::exchange(other.end_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (end_) std::exchange(end_, {})();
    }

  private:
    std::function<void()> end_;
};

// A moment that an object announces to the objects above it, which it does not know: Send calls
// every listener at once, in the order they subscribed, so the effects follow one another as if
// the sender had made each call itself. A listener whose subscription ends during a Send is not
// called after that.
template <class... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> listener) {
        uint64_t id = state_->next++;
        state_->listeners.push_back({id, std::move(listener)});
        std::weak_ptr<State> state = state_;
        return Subscription([state, id] {
            if (auto alive = state.lock())
                std::erase_if(alive->listeners, [id](const Listener& l) { return l.id == id; });
        });
    }

    void Send(Args... args) const {
        std::vector<uint64_t> ids;
        for (const Listener& l : state_->listeners) ids.push_back(l.id);
        for (uint64_t id : ids) {
            auto& listeners = state_->listeners;
            auto it = std::find_if(listeners.begin(), listeners.end(),
                                   [id](const Listener& l) { return l.id == id; });
            if (it == listeners.end()) continue;
            std::function<void(Args...)> call = it->call;  // the call may end its own listening
            call(args...);
        }
    }

  private:
    struct Listener {
        uint64_t id;
        std::function<void(Args...)> call;
    };
    struct State {
        uint64_t next = 1;
        std::vector<Listener> listeners;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
