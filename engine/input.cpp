/*
 * Queues raw pointer and key events as they arrive and applies them in BeginFrame, which must run
 * before the frame's code asks what went down or up.
 */
#include "engine/input.h"

namespace engine {

void Input::QueuePress(float x, float y) {
    queue_.push_back({Kind::kPress, x, y});
}
void Input::QueueMove(float x, float y) {
    queue_.push_back({Kind::kMove, x, y});
}
void Input::QueueRelease() {
    queue_.push_back({Kind::kRelease});
}
void Input::QueueKey(char key, bool isDown) {
    queue_.push_back({isDown ? Kind::kKeyDown : Kind::kKeyUp, 0, 0, key});
}

void Input::Block(bool blocked) {
    blocked_ = blocked;
    if (!blocked) return;
    // The held state is cleared too, so a release applied after the block finds nothing held and
    // raises no up.
    down_ = up_ = held_ = false;
    keysUp_.clear();
    keysHeld_.clear();
}

void Input::BeginFrame() {
    down_ = up_ = false;
    keysUp_.clear();
    bool pointerChanged = false;
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        if (blocked_) {
            if (e.kind != Kind::kKeyDown && e.kind != Kind::kKeyUp) position_ = {e.x, e.y, 0};
            queue_.pop_front();
            continue;
        }
        bool isPointerChange = e.kind == Kind::kPress || e.kind == Kind::kRelease;
        // A second press or release stays queued with all that follows it: press, release, press
        // queued together take three frames.
        if (isPointerChange && pointerChanged) break;
        switch (e.kind) {
            case Kind::kPress:
                position_ = {e.x, e.y, 0};
                // A press while already held moves the pointer but is no new down.
                if (!held_) down_ = true;
                held_ = true;
                break;
            case Kind::kMove:
                position_ = {e.x, e.y, 0};
                break;
            case Kind::kRelease:
                if (held_) up_ = true;
                held_ = false;
                break;
            case Kind::kKeyDown:
                keysHeld_.insert(e.key);
                break;
            case Kind::kKeyUp:
                // A release counts only for a key seen going down.
                if (keysHeld_.erase(e.key)) keysUp_.insert(e.key);
                break;
        }
        pointerChanged = pointerChanged || isPointerChange;
        queue_.pop_front();
    }
}

}  // namespace engine
