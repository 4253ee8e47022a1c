/*
 * Keeps attribution state in memory: calls set flags, logged lines go to a bounded list, and
 * callback JSON becomes a flat string map.
 */
#include "platform/local_attribution.h"

#include <nlohmann/json.hpp>

namespace platform {

void LocalAttribution::Initialize(const std::string& /*developerKey*/, const std::string& /*appId*/,
                                  AttributionReceiver* receiver) {
    // The key is a deployment secret: it is not kept.
    initialized_ = true;
    // Not owned, and never called here.
    receiver_ = receiver;
}

void LocalAttribution::Start() {
    started_ = true;
}

void LocalAttribution::Log(const std::string& line) {
    if (lines_.size() == kMaxLines) lines_.erase(lines_.begin());
    lines_.push_back(line);
}

std::map<std::string, std::string> LocalAttribution::ParseCallback(const std::string& text) const {
    std::map<std::string, std::string> values;
    // Malformed text yields a discarded value instead of an exception, so it too returns the empty
    // map.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return values;
    // Strings lose their quotes, other values keep their JSON text: {"a":"x","b":2} gives x and 2.
    for (auto& [key, value] : json.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

}  // namespace platform
