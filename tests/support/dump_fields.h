#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/test_game.h"

namespace testing_support {

// The player's money in a dump of the game.
inline double Money(const nlohmann::json& dump) {
    return dump["playerData"]["moneyAmount"].get<double>();
}

// Whether the settings' widget `name` shows, as a dump of the game tells.
inline bool SettingsShown(const nlohmann::json& dump, const std::string& name) {
    return dump["settings"]["widgets"][name]["shown"].get<bool>();
}

// A widget of a scene owner as the dump shows it, e.g. Widget(game, "settings", "soundOnBtn").
inline nlohmann::json Widget(TestGame& game, const std::string& owner, const std::string& key) {
    return game.Dump()[owner]["widgets"][key];
}

}  // namespace testing_support
