#pragma once
#include "engine/engine.h"

namespace game {

// The rule of the long-lived objects: the first one publishes itself in `slot` and moves to
// the persistent root; a later one, made when a scene holding one loads again, removes its
// own node.
template <class T>
bool PublishOrRemove(T& self, T*& slot) {
    if (slot == nullptr) {
        slot = &self;
        self.engine().scenes.DontDestroyOnLoad(self.node());
        return true;
    }
    if (slot != &self) self.engine().Destroy(self.node());
    return false;
}

template <class T>
void Unpublish(T& self, T*& slot) {
    if (slot == &self) slot = nullptr;
}

}  // namespace game
