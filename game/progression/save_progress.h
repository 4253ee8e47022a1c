#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/save_store.h"

namespace game {

// Whether a save's values hold the player's progress: a key of the full save (money, location,
// levels, tutorial...) past its default. The launch count, the dates and the settings are not
// progress.
bool HoldsProgress(const std::vector<std::pair<std::string, platform::SaveValue>>& values);

// A first start is one where "timesLaunched" is missing or holds 1.
bool IsFirstStart(const platform::SaveStore& save);

}  // namespace game
