// A level, scene or prefab file as the content folder would hold it: parsed, its fields read and
// its references checked, then the level and tuning-table checks run on it. Bad content must end
// in a ContentError, never in a crash, another exception or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "engine/component_registry.h"
#include "engine/content_error.h"
#include "engine/resources.h"
#include "game/content_check.h"
#include "game/game.h"

namespace {

// The game's component classes, and the shipped content: templates the input names come from
// there and are kept between runs.
struct Content {
    Content() { game::RegisterGameComponents(registry); }
    engine::ComponentRegistry registry;
    engine::Resources resources{engine::build_paths::ContentDir(), registry};
};

engine::Resources& SharedResources() {
    static Content content;
    return content.resources;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Resources& resources = SharedResources();
    const std::string name = "levels/fuzzed";
    const std::string file = resources.contentDir() + "/" + name + ".json";
    nlohmann::json tree;
    engine::NodeTemplate root;
    try {
        tree = engine::Resources::ParseJson(std::string(reinterpret_cast<const char*>(data), size),
                                            file);
        root = resources.Check(tree, name);
    } catch (const engine::ContentError&) {
        return 0;
    }
    // Each check on its own: a tree can pass one and fail the other.
    try {
        game::CheckLevel(resources, tree, root, file);
    } catch (const engine::ContentError&) {
    }
    try {
        game::CheckTuningTables(tree, file);
    } catch (const engine::ContentError&) {
    }
    return 0;
}
