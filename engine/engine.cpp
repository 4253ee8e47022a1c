/*
 * Drives the game in fixed steps and frames over two node trees, a persistent one and the current
 * scene's. Steps and frames both begin by running the Starts that wait and end in FinishWork,
 * which frees destroyed nodes, compacts the update lists and switches scene last. Destruction only
 * nulls a component's entry in the update lists, so a loop over them keeps its place.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/atmosphere.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/mesh_renderer.h"
#include "engine/node_walk.h"
#include "engine/physics.h"
#include "engine/sprite.h"

namespace engine {

namespace {
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<Canvas>("Canvas");
    registry.Register<Label>("Label");
    registry.Register<Image>("Image");
    registry.Register<FillImage>("FillImage");
    registry.Register<Button>("Button");
    registry.Register<Panel>("Panel");
    registry.Register<ParticleEmitter>("ParticleEmitter");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<Animator>("Animator");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<RoadPath>("RoadPath");
    registry.Register<Atmosphere>("Atmosphere");
    registry.Register<Sprite>("Sprite");
    registry.Register<Counter>("Counter");
}

// Depth first, a parent before its children. An inactive or destroyed node hides its whole
// subtree.
Node* FindTagged(Node& node, const std::string& tag) {
    if (!node.ActiveInHierarchy() || node.destroyed()) return nullptr;
    if (node.tag == tag) return &node;
    for (auto& child : node.children())
        if (Node* found = FindTagged(*child, tag)) return found;
    return nullptr;
}

// A camera that isn't main doesn't end the search; the node's children are still tried.
Camera* FindCamera(Node& node) {
    if (!node.ActiveInHierarchy()) return nullptr;
    if (auto* camera = node.GetComponent<Camera>(); camera && camera->isMain) return camera;
    for (auto& child : node.children())
        if (Camera* found = FindCamera(*child)) return found;
    return nullptr;
}
}  // namespace

Engine::Engine(const EngineSettings& settings)
    : resources(settings.contentDir, registry),
      scenes(*this),
      random(settings.seed),
      ui(*this),
      stepLength(settings.stepLength),
      debug(settings.debug),
      screenWidth(settings.screenWidth),
      screenHeight(settings.screenHeight) {
    RegisterEngineComponents(registry);
}

Engine::~Engine() {
    // Scene first, then the long-lived objects, each told before it goes.
    if (scenes.sceneRoot_) DestroyNow(*scenes.sceneRoot_);
    // OnDestroy has run while the whole tree still stood; only now are the nodes freed.
    scenes.sceneRoot_.reset();
    DestroyNow(*scenes.persistentRoot_);
    scenes.persistentRoot_.reset();
}

void Engine::QueueStart(Component& component) {
    if (component.started_ || component.queuedForStart_) return;
    component.queuedForStart_ = true;
    pendingStarts_.push_back(&component);
}

void Engine::RunPendingStarts() {
    if (pendingStarts_.empty()) return;
    // Objects created by a Start are started after the current batch, still before the step.
    std::vector<Component*> batch;
    while (!pendingStarts_.empty()) {
        // The batch is taken out first, so a Start that queues more components can't disturb the
        // loop below.
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            // Cleared before the check, so a component skipped on an inactive node can be queued
            // again later.
            c->queuedForStart_ = false;
            if (c->started_ || c->node().destroyed() || !c->node().ActiveInHierarchy()) continue;
            c->started_ = true;
            // The hooks are read here, before Start, so a hook set inside Start comes too late. A
            // value of 3 joins both lists.
            if (c->hooks & Component::kFixedUpdate) fixedUpdates_.push_back(c);
            if (c->hooks & Component::kUpdate) frameUpdates_.push_back(c);
            c->Start();
        }
        batch.clear();
    }
    // The queue keeps its room for the next trucks' components.
    pendingStarts_.swap(batch);
}

void Engine::FixedStep() {
    RunPendingStarts();
    // The count is taken once and entries are reached by index, so the list may grow during the
    // loop; newcomers wait for the next step.
    for (size_t i = 0, n = fixedUpdates_.size(); i < n; ++i) {
        Component* c = fixedUpdates_[i];
        if (c && c->enabled && c->node_->ActiveInHierarchy() && !c->node_->destroyed())
            c->FixedUpdate(stepLength);
    }
    ++stepCount;
    FinishWork();
}

void Engine::ApplicationPause(bool paused) {
    for (Node* root : {&scenes.PersistentRoot(), &scenes.SceneRoot()})
        ForEachComponent(*root, [&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Frame(float dt) {
    // The clock moves first, so Starts, presses, updates and routines in this frame all see the
    // same time.
    time += dt;
    scheduler.SetNow(time);
    input.BeginFrame();
    RunPendingStarts();
    ui.ProcessPointer();
    if (input.KeyUp(Input::kBack)) panels.Back();
    for (size_t i = 0, n = frameUpdates_.size(); i < n; ++i) {
        Component* c = frameUpdates_[i];
        if (c && c->enabled && c->node_->ActiveInHierarchy() && !c->node_->destroyed())
            c->Update(dt);
    }
    scheduler.Run(time);
    FinishWork();
    if (afterFrame) afterFrame(*this);
}

void Engine::RunSteps(int64_t steps) {
    for (int64_t i = 0; i < steps; ++i) {
        FixedStep();
        // With a step of 0.02, 50 steps run 50 frames and move the game clock by about one second.
        Frame(stepLength);
    }
}

void Engine::FinishWork() {
    // Repeats because an OnDestroy may ask for further destructions.
    while (!toDestroy_.empty()) {
        std::vector<Node*> batch;
        // DestroyNow edits toDestroy_, so the loop walks a batch swapped out of it.
        batch.swap(toDestroy_);
        for (Node* node : batch) {
            Node* parent = node->parent();
            // Every OnDestroy in the subtree runs while the node is still attached. DetachChild
            // then hands back the owning pointer, which is dropped, and that frees the node.
            DestroyNow(*node);
            if (parent) parent->DetachChild(node);
        }
    }
    // The lists are scanned only when a destruction has nulled an entry.
    if (updatesDirty_) {
        auto dead = [](Component* c) { return c == nullptr; };
        fixedUpdates_.erase(std::remove_if(fixedUpdates_.begin(), fixedUpdates_.end(), dead),
                            fixedUpdates_.end());
        frameUpdates_.erase(std::remove_if(frameUpdates_.begin(), frameUpdates_.end(), dead),
                            frameUpdates_.end());
        updatesDirty_ = false;
    }
    // Comes last, when the update loops are over, because it frees the whole old scene.
    if (scenes.requested_) SwitchScene();
}

void Engine::Destroy(Node& node) {
    // Asking twice queues a node once, so it can't be freed twice.
    if (node.destroyed_) return;
    node.MarkDestroyed();
    toDestroy_.push_back(&node);
}

void Engine::DestroyNow(Node& node) {
    node.MarkDestroyed();
    ForEachComponent(node, [&](Component& c) {
        // Runs before CancelAll, so routines the component schedules while going away are
        // cancelled too.
        c.OnDestroy();
        scheduler.CancelAll(c);
        // A component is in an update list once started, if it has that hook, and in the queue
        // while it waits for its Start: the lists are long, and every truck that comes home is
        // destroyed.
        auto forget = [&](std::vector<Component*>& list) {
            auto it = std::find(list.begin(), list.end(), &c);
            // Nulled, not erased: erasing would shift the entries under an update loop. FinishWork
            // removes the nulls.
            if (it != list.end()) *it = nullptr, updatesDirty_ = true;
        };
        if (c.started_ && (c.hooks & Component::kFixedUpdate)) forget(fixedUpdates_);
        if (c.started_ && (c.hooks & Component::kUpdate)) forget(frameUpdates_);
        if (c.queuedForStart_)
            std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c,
                         static_cast<Component*>(nullptr));
    });
    std::erase(pendingStarts_, nullptr);
    // Pending destructions inside this subtree are covered now.
    std::erase_if(toDestroy_, [&](Node* n) {
        // Climbs from a queued node to the top. If C lies under B and B under A, destroying A
        // drops a queued C, which would otherwise be left dangling.
        for (Node* p = n; p; p = p->parent())
            if (p == &node) return true;
        return false;
    });
}

void Engine::UseLanguage(const std::string& code) {
    std::vector<Label*> untouched;
    for (Node* root : {scenes.persistentRoot_.get(), scenes.sceneRoot_.get()})
        if (root)
            ForEachComponent(*root, [&](Component& c) {
                auto* label = dynamic_cast<Label*>(&c);
                // Must be compared before the language changes: a label that still equals its
                // source's current translation is the content's, and one that differs was written
                // by the game and is left alone.
                if (label && label->text == texts.OfContent(label->source))
                    untouched.push_back(label);
            });
    texts.Use(resources, code, log);
    for (Label* label : untouched) label->text = texts.OfContent(label->source);
}

Node* Engine::FindWithTag(const std::string& tag) const {
    if (Node* found = FindTagged(*scenes.persistentRoot_, tag)) return found;
    return scenes.sceneRoot_ ? FindTagged(*scenes.sceneRoot_, tag) : nullptr;
}

// Only the scene is searched, so a camera under the persistent root isn't found. Null before the
// first scene is loaded.
Camera* Engine::MainCamera() const {
    return scenes.sceneRoot_ ? FindCamera(*scenes.sceneRoot_) : nullptr;
}

}  // namespace engine
