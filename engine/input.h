#pragma once
#include <deque>
#include <set>

#include "engine/math.h"

namespace engine {

// The primary pointer (mouse button 0 or the first touch) and the keyboard. Platforms and
// the headless driver queue raw events; each frame applies them, at most one pointer
// press or release per frame, so a press and its release are always seen in order.
class Input {
  public:
    static constexpr char kBack = '\x1b';  // Escape on a keyboard, the back gesture on a phone

    void QueuePress(float x, float y);
    void QueueMove(float x, float y);
    void QueueRelease();
    void QueueKey(char key, bool down);

    // Called by the engine at the start of every frame.
    void BeginFrame();

    // While blocked (a full-screen ad shows), presses, releases and keys are dropped, and a
    // pointer held when the block began is cancelled, not released: nothing beneath reacts.
    void Block(bool blocked);
    bool Blocked() const { return blocked_; }

    bool PointerDown() const { return down_; }  // went down in this frame
    bool PointerUp() const { return up_; }      // went up in this frame
    bool PointerHeld() const { return held_; }
    Vec3 PointerPosition() const { return position_; }  // screen pixels, origin top left
    bool KeyUp(char key) const { return keysUp_.count(key) > 0; }

  private:
    enum class Kind { kPress, kMove, kRelease, kKeyDown, kKeyUp };
    struct Event {
        Kind kind;
        float x = 0, y = 0;
        char key = 0;
    };
    std::deque<Event> queue_;
    bool down_ = false, up_ = false, held_ = false, blocked_ = false;
    Vec3 position_;
    std::set<char> keysUp_, keysHeld_;
};

}  // namespace engine
