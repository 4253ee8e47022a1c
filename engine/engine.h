#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/panel.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/signals.h"
#include "engine/texts.h"
#include "engine/ui.h"

namespace engine {

class Camera;

struct EngineSettings {
    std::string contentDir;
    float stepLength = 0.02f;  // seconds per fixed step
    int screenWidth = 1080;
    int screenHeight = 1920;
    uint32_t seed = 0;
    bool debug = false;  // developer controls are shown
};

// The smallest engine the game needs: scenes of nodes and components, the fixed step and
// the frame, delayed routines, input, the UI hit test and the random source. Everything runs
// on the caller's thread in a fixed order, so a run is repeatable given its inputs.
class Engine {
  public:
    explicit Engine(const EngineSettings& settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ComponentRegistry registry;
    Resources resources;
    SceneManager scenes;
    Scheduler scheduler;
    Input input;
    Random random;
    Log log;
    Ui ui;
    PanelStack panels;
    Texts texts;  // the player's language; English until UseLanguage

    const float stepLength;
    const bool debug;
    int screenWidth, screenHeight;
    SafeArea safeArea;  // set by the front end: a phone's notch, a test's insets
    // Screen pixels per point (CSS pixel), set by the front end; the driver's 1080x1920 screen
    // is a phone's at 3.
    float pixelRatio = 3;
    double time = 0;           // game seconds, advanced by frames
    int64_t stepCount = 0;     // fixed steps run
    bool audioPaused = false;  // every sound held, e.g. while an ad is on screen
    // The player asked for a still screen: drawing keeps to what the game shows, without
    // bobbing, swaying, flying or rolling effects.
    bool reducedMotion = false;
    Signals signals{time};  // moments announced for the feedback on screen
    // Called at the end of every frame, after its updates: the renderer's animations follow
    // the game's frames this way, not its draws. Empty when nothing follows the game.
    std::function<void(Engine&)> afterFrame;

    // One fixed simulation step, then the deferred destruction and scene change.
    void FixedStep();
    // One frame of `dt` seconds: input, UI presses, frame updates, delayed routines.
    void Frame(float dt);
    // N fixed steps, each followed by one frame of the step's length, as headless runs go.
    void RunSteps(int64_t steps);
    // The application left the screen or came back: every component is told.
    void ApplicationPause(bool paused);
    // Speaks the language of `code` from now on: labels created later are written in it, and
    // every label that still shows its content's text is rewritten. Texts the game writes
    // are the game's to write again.
    void UseLanguage(const std::string& code);
    // Loads a scene now when nothing is running, e.g. at start.
    void LoadSceneNow(const std::string& name);

    // Creates the resource's node tree under `parent` (the scene root when null).
    Node* Instantiate(const std::string& resource, Node* parent, Vec3 position = {},
                      Quat rotation = {});
    // Marks the node and its subtree for destruction at the end of the step or frame.
    void Destroy(Node& node);
    // The first active node with that tag, searching the persistent root, then the scene.
    Node* FindWithTag(const std::string& tag) const;
    Camera* MainCamera() const;

    void QueueStart(Component& component);
    // Objects are waiting for their Start, e.g. a scene that has just been loaded.
    bool HasPendingStarts() const { return !pendingStarts_.empty(); }

    // Outside services by type, handed in at start.
    template <class S>
    void Provide(S* service) {
        services_[std::type_index(typeid(S))] = service;
    }
    template <class S>
    S& Service() const {
        return *static_cast<S*>(services_.at(std::type_index(typeid(S))));
    }
    // The service of that type, or null when none was handed in.
    template <class S>
    S* FindService() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second);
    }

  private:
    struct Building;
    std::unique_ptr<Node> Build(const NodeTemplate& tmpl, Building& building);
    Node* Create(const NodeTemplate& tmpl, Node& parent, Vec3 position, Quat rotation,
                 bool keepTransform);
    void RunPendingStarts();
    void FinishWork();
    void DestroyNow(Node& node);
    void SwitchScene();

    std::vector<Component*> pendingStarts_;
    std::vector<Component*> fixedUpdates_, frameUpdates_;
    std::vector<Node*> toDestroy_;
    bool updatesDirty_ = false;
    std::unordered_map<std::type_index, void*> services_;
};

}  // namespace engine
