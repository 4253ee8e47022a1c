#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "apps/cargotown/command_reader.h"
#include "apps/cargotown/session.h"

namespace driver {

// The driver's `ads …`: drives the local ad provider. The notices it causes are delivered
// before the command returns (one step runs). False with a message in `error` when there is
// no ad on screen to act on.
bool RunAdsCommand(Session& session, const Command& command, std::string& error);

// The provider's state for `dump`: loads, the banner and the card on screen.
nlohmann::ordered_json DumpAds(const platform::LocalAdProvider& ads);

}  // namespace driver
