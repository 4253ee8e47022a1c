#pragma once
#include <functional>
#include <string>

namespace engine {

class Component;
class Node;

// A template of nodes loaded from content: the resource name, e.g. "prefabs/truck".
struct Prefab {
    std::string path;
};

// A button's bound call: a method of a component on the target node.
struct MethodCall {
    Node* target = nullptr;
    std::string component;
    std::string method;
};

// Resolves references by path while an instantiated tree is wired.
class LinkContext {
  public:
    explicit LinkContext(Node& root) : root_(root) {}
    // "." is the root; otherwise a '/'-separated path of child names below it.
    Node* Resolve(const std::string& path) const;

  private:
    Node& root_;
};

// Applies one parsed content value to a new object.
using FieldSetter = std::function<void(Component&, LinkContext&)>;

}  // namespace engine
