/*
 * Answers a component's activity and engine queries through the node it is on.
 */
#include "engine/component.h"

#include "engine/node.h"

namespace engine {

bool Component::IsActiveAndEnabled() const {
    return enabled && node_->ActiveInHierarchy() && !node_->destroyed();
}

Engine& Component::engine() const {
    return node_->engine();
}

}  // namespace engine
