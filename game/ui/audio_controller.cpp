/*
 * Maps each SOUND to a clip name and plays it through the one published AudioController, which
 * PlaySoundOf reaches without a pointer between Awake and OnDestroy.
 */
#include "game/ui/audio_controller.h"

#include "engine/engine.h"
#include "game/single_instance.h"

namespace game {

AudioController* AudioController::auduiController = nullptr;

const char* SoundName(SOUND sound) {
    // Indexed by the enum's value, so the order must follow SOUND: levelComplete is 5 and picks
    // the sixth name. A new sound needs its name at the same position.
    static const char* const kNames[] = {"buyFactory", "balloonCatched", "upgradeFactory",
                                         "stepReady",  "factoryReady",   "levelComplete"};
    return kNames[static_cast<int>(sound)];
}

void AudioController::Awake() {
    PublishOrRemove(*this, auduiController);
}
void AudioController::OnDestroy() {
    Unpublish(*this, auduiController);
}

void AudioController::PlaySound(SOUND sound) {
    // Held while an ad is on screen; the player's own choice is `isSound`.
    if (source && isSound && !engine().audioPaused) source->PlayOneShot(SoundName(sound));
}

void AudioController::PlaySoundOf(SOUND sound) {
    if (auduiController) auduiController->PlaySound(sound);
}

void AudioController::Describe(engine::FieldSet<AudioController>& f) {
    f.Editor("source", &AudioController::source);
    f.State("isSound", &AudioController::isSound);
}

}  // namespace game
