#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "apps/cargotown/session.h"

namespace driver {

// The driver's `ads …` and `network on|off`: drive the local ad provider and the reachability
// the events report. The notices they cause are delivered before the command returns (one
// step runs). False with a message in `error` when refused.
bool RunAdsCommand(Session& session, const std::vector<std::string>& args, std::string& error);
bool RunNetworkCommand(Session& session, const std::vector<std::string>& args, std::string& error);

// The provider's state for `dump`: loads, the banner and the card on screen.
nlohmann::ordered_json DumpAds(const platform::LocalAdProvider& ads);

}  // namespace driver
