#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

// A fixed step shorter than this would run the game a thousand times a second, a longer one
// would make it jump; both are typing mistakes, not tuning.
inline constexpr double kShortestStep = 0.001;
inline constexpr double kLongestStep = 0.1;

// content/settings.json, read and checked as a whole: an object holding only its known
// sections, "fixedTimestep" a number of seconds from kShortestStep to kLongestStep. The
// sections' own fields are checked by their readers (LoadServiceSettings, the renderer's
// quality). Any fault is a ContentError naming the file and the field.
nlohmann::json ReadSettingsFile(const std::string& contentDir);

}  // namespace game
