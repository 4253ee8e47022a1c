#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/save_store.h"

namespace game {

// Whether a save's values hold the player's progress: money, a location, a factory, a step of
// the tutorial or a delivery beyond those a new game starts with. The launch count, the times
// and the settings are not progress.
bool HoldsProgress(const std::vector<std::pair<std::string, platform::SaveValue>>& values);

}  // namespace game
