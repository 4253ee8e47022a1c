#pragma once
#include "engine/node.h"

namespace game {

// Shows or hides an optional scene node; an unset link is left alone.
inline void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace game
