/*
 * Creates the persistent root with the manager and re-parents nodes to it, skipping one already
 * directly under it.
 */
#include "engine/scene_manager.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : persistentRoot_(std::make_unique<Node>(engine, "Persistent")) {}

void SceneManager::DontDestroyOnLoad(Node& node) {
    if (node.parent() == persistentRoot_.get()) return;
    node.SetParent(persistentRoot_.get());
}

}  // namespace engine
