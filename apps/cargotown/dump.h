#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/engine.h"

namespace driver {

// The game's state under its own class and field names: scene, playerData, gameData,
// mainController, shop, factories, houses, trucks, gameGUI, sdkManager, tutorial.
nlohmann::ordered_json DumpGame(engine::Engine& engine);

}  // namespace driver
