#pragma once
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics.h"

namespace platform {

// {"name":...,"params":{...}} with the parameters in the order they were added.
nlohmann::ordered_json EventToJson(const AnalyticsEvent& event);

// Analytics kept on the device: flushed events are appended to a JSON Lines file, and every
// reported event stays available to tools until they take it.
class LocalAnalytics : public Analytics {
  public:
    // An empty path keeps nothing on disk.
    explicit LocalAnalytics(std::string path);

    void Activate(const std::string& apiKey, int sessionTimeoutSeconds) override;
    void Report(const std::string& name, const EventParams& params) override;
    void Flush() override;

    // Every event reported since the last call, oldest first.
    std::vector<AnalyticsEvent> TakeReported();

    bool Activated() const;
    int SessionTimeoutSeconds() const;

  private:
    std::string path_;
    mutable std::mutex mutex_;
    std::string apiKey_;  // secret: never written anywhere
    int sessionTimeoutSeconds_ = 0;
    bool activated_ = false;
    bool writeFailureReported_ = false;
    std::vector<AnalyticsEvent> buffered_;
    std::vector<AnalyticsEvent> reported_;
};

}  // namespace platform
