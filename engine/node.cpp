/*
 * Holds a scene tree in which each node owns its children and components and points back at its
 * parent. Only local transforms are stored: world position, rotation and scale are worked out by
 * walking the parent links on each call, so a change to an ancestor shows at once. The active
 * state works the other way: activeInHierarchy_ is cached and pushed down the tree when a node is
 * switched or moved, which also queues component starts and reports panels to the engine.
 */
#include "engine/node.h"

#include <algorithm>
#include <cstring>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/panel.h"

namespace engine {

Node::Node(Engine& engine, std::string nodeName) : name(std::move(nodeName)), engine_(&engine) {}

// Defined here because the header only forward-declares Component, and destroying components_
// needs the full type.
Node::~Node() = default;

// For "a/b" the first turn looks up "a" and the second "b" below it. An empty part, as in "" or
// "a/", matches only a child with an empty name; among children sharing a name the first wins.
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
    // If the child's flag already agrees with its new parent, its whole subtree is left as it is.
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
    // Read before the move, while the old ancestors still apply. Local scale is not adjusted, so
    // the world scale may change.
    Vec3 world = WorldPosition();
    Quat rotation = WorldRotation();
    newParent->AddChild(parent_->DetachChild(this));
    SetWorldPosition(world);
    SetWorldRotation(rotation);
}

std::string Node::Path() const {
    // The root's name is part of the path unless it is empty: B under A under an unnamed root
    // gives "A/B".
    if (!parent_) return name;
    std::string above = parent_->Path();
    return above.empty() ? name : above + "/" + name;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent the new setting is only
    // remembered.
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Descendants depend on this node only through this flag, so when it stays the same the walk
    // can stop.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now)
        for (auto& c : components_) engine_->QueueStart(*c);
    // Has to follow the assignment above, since TrackPanels reports activeInHierarchy_.
    TrackPanels();
    for (auto& child : children_) child->RefreshActiveInHierarchy(now);
}

void Node::MarkDestroyed() {
    destroyed_ = true;
    for (auto& child : children_) child->MarkDestroyed();
}

void Node::TrackPanels() {
    for (auto& c : components_)
        if (Panel* panel = c->AsPanel()) engine_->panels.Track(*panel, activeInHierarchy_);
}

void Node::InitActiveInHierarchy(bool parentActive) {
    // There is no early return here: a new node's flag starts out true, so an unchanged flag does
    // not mean that its panels were reported.
    activeInHierarchy_ = parentActive && activeSelf_;
    TrackPanels();
    for (auto& child : children_) child->InitActiveInHierarchy(activeInHierarchy_);
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Inline: every moving truck asks this of each node above it on every step, and the call
// would cost as much as the test. An untouched transform is told by its bits, and only the
// rest (-0 among them) by the arithmetic test.
inline bool IsIdentity(const Node& n) {
    static constexpr Vec3 kZero{}, kOne{1, 1, 1};
    static constexpr Quat kNoTurn{};
    if (SameBits(n.localPosition, kZero) && SameBits(n.localRotation, kNoTurn) &&
        SameBits(n.localScale, kOne))
        return true;
    return n.localPosition == Vec3{} && n.localScale == Vec3{1, 1, 1} && n.localRotation.w == 1 &&
           n.localRotation.x == 0 && n.localRotation.y == 0 && n.localRotation.z == 0;
}
}  // namespace

// Each ancestor applies its own local transform; most ancestors are identities, and skipping
// them keeps the many moving trucks cheap.
Vec3 Node::WorldPosition() const {
    // Each step scales, turns, then offsets. Under a parent at (10, 0, 0), scaled by 2 and turned
    // 90 degrees about y, local (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
    Vec3 p = localPosition;
    for (const Node* n = parent_; n; n = n->parent_)
        if (!IsIdentity(*n))
            p = n->localPosition + n->localRotation.Rotate(p.Scaled(n->localScale));
    return p;
}

Quat Node::WorldRotation() const {
    Quat q = localRotation;
    // Parents multiply on the left because the right factor of a product turns first.
    for (const Node* n = parent_; n; n = n->parent_)
        if (!IsIdentity(*n)) q = n->localRotation * q;
    return q;
}

// Multiplies axis by axis and ignores rotations, so a parent's x scale counts as x even for a
// child turned sideways.
Vec3 Node::WorldScale() const {
    Vec3 s = localScale;
    for (const Node* n = parent_; n; n = n->parent_) s = n->localScale.Scaled(s);
    return s;
}

namespace {
// `p` from world space into the space of `n`'s children, the root's transform first.
Vec3 IntoChildSpace(const Node* n, Vec3 p) {
    if (!n) return p;
    p = IntoChildSpace(n->parent(), p);
    if (IsIdentity(*n)) return p;
    // Undoes one WorldPosition step in reverse order. Inverse only negates x, y and z, so it
    // relies on a unit quaternion.
    Vec3 relative = n->localRotation.Inverse().Rotate(p - n->localPosition);
    Vec3 scale = n->localScale;
    // An axis scaled to zero cannot be undone; it yields 0 instead of a division by zero.
    return {scale.x != 0 ? relative.x / scale.x : 0, scale.y != 0 ? relative.y / scale.y : 0,
            scale.z != 0 ? relative.z / scale.z : 0};
}
}  // namespace

void Node::SetWorldPosition(Vec3 position) {
    localPosition = IntoChildSpace(parent_, position);
}

bool Node::ParentsAreIdentity() const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (!IsIdentity(*n)) return false;
    return true;
}

Vec3 Node::MoveWorldTowards(Vec3 target, float maxDistance) {
    // Under identities the world position is the local one, number for number.
    if (ParentsAreIdentity())
        return localPosition = MoveTowards(localPosition, target, maxDistance);
    Vec3 position = MoveTowards(WorldPosition(), target, maxDistance);
    SetWorldPosition(position);
    return position;
}

void Node::SetWorldRotation(Quat rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left: under a
    // parent yawed 30 degrees, a wanted yaw of 90 is stored as 60.
    localRotation = parent_ ? parent_->WorldRotation().Inverse() * rotation : rotation;
}

void Node::LookAt(Vec3 target) {
    Vec3 direction = target - WorldPosition();
    // A target at the node's own position gives no direction, and the node keeps its rotation.
    if (direction.Length() > 0) SetWorldRotation(Quat::LookRotation(direction));
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    // The node is set and the component stored before Bind runs on it.
    component->node_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    engine_->registry.Bind(*raw);
    return raw;
}

}  // namespace engine
