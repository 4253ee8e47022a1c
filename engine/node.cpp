#include "engine/node.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/engine.h"

namespace engine {

Node::Node(Engine& engine, std::string nodeName) : name(std::move(nodeName)), engine_(&engine) {}

Node::~Node() = default;

Node* Node::Find(const std::string& path) const {
    const Node* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
        const Node* next = nullptr;
        for (auto& child : current->children_)
            if (child->name == part) {
                next = child.get();
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(current);
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    Node* raw = child.get();
    children_.push_back(std::move(child));
    raw->RefreshActiveInHierarchy(activeInHierarchy_);
    return raw;
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Node::SetParent(Node* newParent) {
    if (!parent_ || parent_ == newParent) return;
    Vec3 world = WorldPosition();
    Quat rotation = WorldRotation();
    newParent->AddChild(parent_->DetachChild(this));
    SetWorldPosition(world);
    SetWorldRotation(rotation);
}

std::string Node::Path() const {
    if (!parent_) return name;
    std::string above = parent_->Path();
    return above.empty() ? name : above + "/" + name;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now)
        for (auto& c : components_) engine_->QueueStart(*c);
    for (auto& child : children_) child->RefreshActiveInHierarchy(now);
}

void Node::InitActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) child->InitActiveInHierarchy(activeInHierarchy_);
}

Vec3 Node::WorldPosition() const {
    if (!parent_) return localPosition;
    return parent_->WorldPosition() +
           parent_->WorldRotation().Rotate(localPosition.Scaled(parent_->WorldScale()));
}

Quat Node::WorldRotation() const {
    return parent_ ? parent_->WorldRotation() * localRotation : localRotation;
}

Vec3 Node::WorldScale() const {
    return parent_ ? parent_->WorldScale().Scaled(localScale) : localScale;
}

void Node::SetWorldPosition(Vec3 position) {
    if (!parent_) {
        localPosition = position;
        return;
    }
    Vec3 relative = parent_->WorldRotation().Inverse().Rotate(position - parent_->WorldPosition());
    Vec3 scale = parent_->WorldScale();
    localPosition = {scale.x != 0 ? relative.x / scale.x : 0,
                     scale.y != 0 ? relative.y / scale.y : 0,
                     scale.z != 0 ? relative.z / scale.z : 0};
}

void Node::SetWorldRotation(Quat rotation) {
    localRotation = parent_ ? parent_->WorldRotation().Inverse() * rotation : rotation;
}

void Node::LookAt(Vec3 target) {
    Vec3 direction = target - WorldPosition();
    if (direction.Length() > 0) SetWorldRotation(Quat::LookRotation(direction));
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    component->node_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    engine_->registry.Bind(*raw);
    return raw;
}

}  // namespace engine
