#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math.h"

namespace engine {

class Component;
class Engine;

// A scene node: name, tag, layer, activation, a local transform, ordered children and
// components. Destruction is deferred to the end of the step (Engine::Destroy).
class Node {
  public:
    Node(Engine& engine, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    Engine& engine() const { return *engine_; }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return children_[index].get(); }
    // The child of that name, or a path of names separated by '/'; null when absent.
    Node* Find(const std::string& path) const;
    Node* AddChild(std::unique_ptr<Node> child);
    // Moves this node under `newParent`, keeping its world position.
    void SetParent(Node* newParent);
    std::string Path() const;

    bool activeSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Vec3 WorldPosition() const;
    Quat WorldRotation() const;
    Vec3 WorldScale() const;
    void SetWorldPosition(Vec3 position);
    // Moves the node toward world point `target` by at most `maxDistance` and returns its new
    // world position: one walk up the tree where reading and setting would take three.
    Vec3 MoveWorldTowards(Vec3 target, float maxDistance);
    void SetWorldRotation(Quat rotation);
    // Turns the node so that its +z axis faces `target`.
    void LookAt(Vec3 target);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* typed = As<T>(c.get())) return typed;
        return nullptr;
    }
    // The first component of type T on this node or below it, skipping destroyed nodes.
    template <class T>
    T* GetComponentInChildren() const;
    // Every component of type T on this node and below it, in scene order.
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> out;
        CollectComponents(out);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }

    bool destroyed() const { return destroyed_; }

    // The component as a T, or null. A final T is known by its exact type, far cheaper than
    // dynamic_cast's search through the component's bases: the renderer asks every frame.
    template <class T, class C>
    static T* As(C* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

  private:
    friend class Engine;
    // Every node above this one has no offset, turn or scale.
    bool ParentsAreIdentity() const;

    template <class T>
    void CollectComponents(std::vector<T*>& out) const {
        if (destroyed_) return;
        for (auto& c : components_)
            if (auto* typed = As<T>(c.get())) out.push_back(typed);
        for (auto& child : children_) child->CollectComponents(out);
    }
    void MarkDestroyed();
    void RefreshActiveInHierarchy(bool parentActive);
    // Sets the flag of a freshly built subtree, without starting anything.
    void InitActiveInHierarchy(bool parentActive);
    // Tells the panel stack that a panel on this node was shown or hidden.
    void TrackPanels();
    std::unique_ptr<Node> DetachChild(Node* child);

    Engine* engine_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
};

template <class T>
T* Node::GetComponentInChildren() const {
    if (destroyed_) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (auto& child : children_)
        if (auto* found = child->GetComponentInChildren<T>()) return found;
    return nullptr;
}

}  // namespace engine
