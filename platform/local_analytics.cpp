#include "platform/local_analytics.h"

#include <fstream>
#include <iostream>
#include <utility>

namespace platform {

nlohmann::ordered_json EventToJson(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& item : event.params.Items()) {
        const std::string& name = item.first;
        std::visit([&](const auto& v) { params[name] = v; }, item.second);
    }
    nlohmann::ordered_json json;
    json["name"] = event.name;
    json["params"] = std::move(params);
    return json;
}

LocalAnalytics::LocalAnalytics(std::string path) : path_(std::move(path)) {}

void LocalAnalytics::Activate(const std::string& apiKey, int sessionTimeoutSeconds) {
    std::lock_guard lock(mutex_);
    apiKey_ = apiKey;
    sessionTimeoutSeconds_ = sessionTimeoutSeconds;
    activated_ = true;
}

void LocalAnalytics::Report(const std::string& name, const EventParams& params) {
    std::lock_guard lock(mutex_);
    AnalyticsEvent event{name, params};
    buffered_.push_back(event);
    reported_.push_back(std::move(event));
}

void LocalAnalytics::Flush() {
    std::lock_guard lock(mutex_);
    if (buffered_.empty()) return;
    if (!path_.empty()) {
        std::string lines;
        for (const auto& event : buffered_) {
            // Invalid UTF-8 in a parameter must not lose the whole batch.
            lines += EventToJson(event).dump(-1, ' ', false,
                                             nlohmann::ordered_json::error_handler_t::replace);
            lines += '\n';
        }
        std::ofstream file(path_, std::ios::app | std::ios::binary);
        file << lines;
        file.flush();
        if (!file && !writeFailureReported_) {
            // Once is enough: a full disk would otherwise repeat this on every flush.
            writeFailureReported_ = true;
            std::cerr << "analytics: cannot write to " << path_ << '\n';
        }
    }
    // Dropped even when the write failed, so a broken disk cannot grow the buffer forever.
    buffered_.clear();
}

std::vector<AnalyticsEvent> LocalAnalytics::TakeReported() {
    std::lock_guard lock(mutex_);
    return std::exchange(reported_, {});
}

bool LocalAnalytics::Activated() const {
    std::lock_guard lock(mutex_);
    return activated_;
}

int LocalAnalytics::SessionTimeoutSeconds() const {
    std::lock_guard lock(mutex_);
    return sessionTimeoutSeconds_;
}

}  // namespace platform
