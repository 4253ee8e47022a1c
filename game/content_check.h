#pragma once

namespace engine {
class Resources;
}

namespace game {

// Loads and checks every scene, level and prefab the game can reach, so that bad content
// stops the game at start with a ContentError naming the file and the field, never later in
// a half-started game.
void CheckContent(engine::Resources& resources);

}  // namespace game
