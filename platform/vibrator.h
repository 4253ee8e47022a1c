#pragma once

namespace platform {

// A short buzz of the phone in the player's hand, where the platform has one (the browser's
// navigator.vibrate). The game asks only while the player's vibration setting is on.
class Vibrator {
  public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace platform
