#pragma once
#include "engine/node.h"

namespace engine {

// Calls `f` for every component of `node` and its subtree, parents before children.
template <class F>
void ForEachComponent(Node& node, F&& f) {
    for (auto& c : node.components()) f(*c);
    for (auto& child : node.children()) ForEachComponent(*child, f);
}

}  // namespace engine
