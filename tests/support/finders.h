#pragma once
#include <vector>

#include "engine/engine.h"

namespace testing_support {

// Every component of type T under `node`, in scene order.
template <class T>
std::vector<T*> FindAll(engine::Node& node) {
    return node.GetComponentsInChildren<T>();
}

template <class T>
T* FindOne(engine::Engine& e) {
    return e.scenes.SceneRoot().GetComponentInChildren<T>();
}

// Whether `node` is `root` or lies anywhere beneath it.
inline bool IsBelow(const engine::Node& node, const engine::Node& root) {
    for (const engine::Node* n = &node; n; n = n->parent())
        if (n == &root) return true;
    return false;
}

}  // namespace testing_support
