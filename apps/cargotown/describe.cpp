#include "apps/cargotown/describe.h"

#include <nlohmann/json.hpp>

#include "engine/component_schema.h"
#include "engine/engine.h"
#include "game/game.h"

namespace driver {

std::string DescribeText() {
    // The classes are registered by the engine and the game; no content is read.
    engine::Engine e(engine::EngineSettings{});
    game::RegisterGameComponents(e.registry);
    return engine::DescribeComponents(e.registry).dump(2) + "\n";
}

}  // namespace driver
