#pragma once
#include "engine/component.h"
#include "engine/node.h"

namespace game {

// Shows or hides an optional scene node; an unset link is left alone.
inline void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// Shows or hides an optional component's node; an unset link is left alone.
inline void Show(engine::Component* component, bool shown) {
    if (component) component->node().SetActive(shown);
}

}  // namespace game
