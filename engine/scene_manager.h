#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/node.h"

namespace engine {

class Engine;

// Scenes loaded by name ("World" is content/scenes/World.json) that replace each other, and
// the persistent root that keeps the long-lived single instances across scene changes.
class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    const std::string& SceneName() const { return sceneName_; }
    Node& SceneRoot() const { return *sceneRoot_; }
    Node& PersistentRoot() const { return *persistentRoot_; }
    // Asks for a scene; it replaces the current one at the end of the current step or frame.
    void Load(const std::string& name) { requested_ = name; }
    // Moves a top-level node of the scene to the persistent root.
    void DontDestroyOnLoad(Node& node);

  private:
    friend class Engine;
    std::string sceneName_;
    std::unique_ptr<Node> sceneRoot_;
    std::unique_ptr<Node> persistentRoot_;
    std::optional<std::string> requested_;
};

}  // namespace engine
