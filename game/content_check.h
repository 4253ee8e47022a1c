#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Resources;
struct NodeTemplate;
}  // namespace engine

namespace game {

// Loads and checks every scene, level and prefab the game can reach (each reference resolved
// to a node of the right kind, each mesh to a model), so that bad content stops the game at
// start with a ContentError naming the file and the field, never later in a half-started
// game.
void CheckContent(engine::Resources& resources);

// The text tables of the languages (text/<code>.json): each one translates every key another
// table has, keeping the values ("{0}") and sprite tags of its English.
void CheckTexts(engine::Resources& resources);
// Every text the content shows (a label's, a factory's title) has a translation in every
// table. It reads every content file, so the content test runs it rather than each start: a
// text without one only stays English on screen.
void CheckShownTexts(engine::Resources& resources);

// The tuning tables of the core prefab, `core` as the file `file` holds it.
void CheckTuningTables(const nlohmann::json& core, const std::string& file);
// One level description: `content` as the file `file` holds it, `root` its checked template.
void CheckLevel(engine::Resources& resources, const nlohmann::json& content,
                const engine::NodeTemplate& root, const std::string& file);

}  // namespace game
