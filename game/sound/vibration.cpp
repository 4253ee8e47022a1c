#include "game/sound/vibration.h"

#include "engine/engine.h"
#include "game/progression/player_data.h"
#include "platform/vibrator.h"

namespace game {

namespace {
// Milliseconds: a tick for a purchase or a catch, a longer one for the location.
int Duration(SOUND moment) {
    switch (moment) {
        case SOUND::buyFactory:
            return 30;
        case SOUND::upgradeFactory:
        case SOUND::balloonCatched:
            return 20;
        case SOUND::levelComplete:
            return 80;
        default:
            return 0;
    }
}
}  // namespace

void VibrateFor(engine::Engine& e, SOUND moment) {
    auto* vibrator = e.FindService<platform::Vibrator>();
    int milliseconds = Duration(moment);
    if (!vibrator || milliseconds == 0) return;
    if (PlayerData::playerData && !PlayerData::playerData->vibration) return;
    vibrator->Vibrate(milliseconds);
}

}  // namespace game
