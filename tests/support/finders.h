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

}  // namespace testing_support
