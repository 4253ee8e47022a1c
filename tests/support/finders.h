#pragma once
#include <vector>

#include "engine/engine.h"

namespace testing_support {

// Every component of type T under `node`, in scene order.
template <class T>
std::vector<T*> FindAll(engine::Node& node) {
    std::vector<T*> out;
    if (node.destroyed()) return out;
    for (auto& c : node.components())
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    for (auto& child : node.children()) {
        auto more = FindAll<T>(*child);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* FindOne(engine::Engine& e) {
    auto all = FindAll<T>(e.scenes.SceneRoot());
    return all.empty() ? nullptr : all.front();
}

}  // namespace testing_support
