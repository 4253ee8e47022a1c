#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A parameter value as the analytics service takes it: text, 32-bit or 64-bit integer.
using EventValue = std::variant<std::string, int32_t, int64_t>;

// Parameters in the order the sender added them.
class EventParams {
  public:
    // Adds or replaces `name` (replacing keeps its position).
    void Set(const std::string& name, EventValue value);
    // Adds `name` only when it is not present yet; returns whether it was added.
    bool Insert(const std::string& name, EventValue value);
    const EventValue* Find(const std::string& name) const;
    const std::vector<std::pair<std::string, EventValue>>& Items() const { return items_; }

  private:
    std::vector<std::pair<std::string, EventValue>> items_;
};

struct AnalyticsEvent {
    std::string name;
    EventParams params;
};

// The analytics service client.
class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void Activate(const std::string& apiKey, int sessionTimeoutSeconds) = 0;
    virtual void Report(const std::string& name, const EventParams& params) = 0;
    // Sends the buffered events.
    virtual void Flush() = 0;
};

}  // namespace platform
