#pragma once
#include <cstdint>
#include <string>

namespace engine {

class Engine;
class Node;
class Panel;
struct ComponentType;

// Base of every game object class. The engine calls Awake when the object is created, Start
// before its first step, FixedUpdate every fixed step, Update every frame and OnDestroy when
// its node goes away, OnApplicationPause when the app leaves or regains the screen. A class sets
// `hooks` in its constructor to the calls it wants.
class Component {
  public:
    enum Hook : uint8_t { kFixedUpdate = 1, kUpdate = 2 };

    virtual ~Component() = default;
    virtual void Awake() {}
    virtual void Start() {}
    virtual void FixedUpdate(float /*dt*/) {}
    virtual void Update(float /*dt*/) {}
    virtual void OnDestroy() {}
    // The application went to the background (minimised, tab hidden) or came back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // This component as a panel, or null: every change of a node's activity asks each of its
    // components, and a cast would cost more than the rest of the change.
    virtual Panel* AsPanel() { return nullptr; }

    Node& node() const { return *node_; }
    Engine& engine() const;
    const ComponentType* type() const { return type_; }
    bool enabled = true;
    // Enabled and on an active node.
    bool IsActiveAndEnabled() const;
    bool started() const { return started_; }

  protected:
    uint8_t hooks = 0;

  private:
    friend class Node;
    friend class Engine;
    friend class ComponentRegistry;
    Node* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool started_ = false;
    bool queuedForStart_ = false;
};

}  // namespace engine
