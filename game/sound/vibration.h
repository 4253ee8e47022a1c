#pragma once
#include "game/sound/audio_controller.h"

namespace engine {
class Engine;
}

namespace game {

// A short buzz for the moments a player should feel in the hand: a purchase, a collected
// reward or catch, a completed location. Only where the platform vibrates and the player's
// vibration setting is on; the other sounds' moments stay still.
void VibrateFor(engine::Engine& e, SOUND moment);

}  // namespace game
