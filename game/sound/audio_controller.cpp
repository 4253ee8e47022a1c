/*
 * Plays the game's sound effects and keeps the player's sound switch. Callers go through the
 * static methods, which reach the published instance and do nothing without one. Two states
 * silence an effect: `isSound`, the player's saved choice, and the engine's `audioPaused`, the
 * temporary hold. A reward sound asked for during a hold waits in `afterHold_` until Update finds
 * the hold over.
 */
#include "game/sound/audio_controller.h"

#include "engine/engine.h"
#include "game/progression/player_data.h"
#include "game/services/services.h"
#include "game/show.h"
#include "game/single_instance.h"
#include "game/sound/vibration.h"

namespace game {

AudioController* AudioController::auduiController = nullptr;

const char* SoundName(SOUND sound) {
    // Indexed by the enum's value, so the order must follow SOUND.
    static const char* const kNames[] = {"buyFactory", "balloonCatched", "upgradeFactory",
                                         "stepReady",  "factoryReady",   "levelComplete"};
    return kNames[static_cast<int>(sound)];
}

void AudioController::Awake() {
    PublishOrRemove(*this, auduiController);
}

void AudioController::Start() {
    // Without a published PlayerData the switch is read straight from the save store, where any
    // number but 0 means on.
    isSound = PlayerData::playerData ? PlayerData::playerData->Saved().Bool("isSound")
                                     : QuietInt(SaveStoreOf(*this), "isSound") != 0;
    Show(bgMusic, isSound);
    SetButtons();
}

void AudioController::OnDestroy() {
    // Clears the slot only if it points at this object, so a removed duplicate does not unpublish
    // the first one.
    Unpublish(*this, auduiController);
}

void AudioController::SetButtons() {
    Show(soundOffBtn, isSound);
    Show(soundOnBtn, !isSound);
}

void AudioController::PlaySound(SOUND sound) {
    // Held while an ad is on screen; the player's own choice is `isSound`.
    if (!isSound || engine().audioPaused) return;
    struct Effect {
        engine::AudioSource* source;
        const std::string& clip;
    };
    // Also in the order of SOUND: stepReady is 3 and picks the fourth entry, on factorySource.
    const Effect effects[] = {
        {audioSource, buyFactorySound},     {audioSource, balloonCathedSound},
        {audioSource, upgradeFactorySound}, {factorySource, stepReadySound},
        {popupSource, factoryReadySound},   {popupSource, levelCompleteSound}};
    auto index = static_cast<size_t>(sound);
    // A negative value turned into size_t is huge, so this one test covers both ends.
    if (index >= std::size(effects)) return;
    if (effects[index].source) effects[index].source->PlayOneShot(effects[index].clip);
}

void AudioController::SoundOff() {
    Switch(false);
}

void AudioController::SoundOn() {
    Switch(true);
}

void AudioController::Switch(bool on) {
    isSound = on;
    Show(bgMusic, on);
    SaveStoreOf(*this).Save("isSound", on);
    // The pair of buttons would otherwise go on offering the state just chosen.
    SetButtons();
}

void AudioController::Pause(bool paused) {
    // `isSound` is left untouched, so ending the hold brings back just what the player had chosen.
    engine().audioPaused = paused;
}

void AudioController::PlaySoundOf(SOUND sound) {
    if (!auduiController) return;
    auduiController->PlaySound(sound);
    // The moments with a sound are the ones a phone buzzes for, even with the sound off.
    VibrateFor(auduiController->engine(), sound);
}

void AudioController::PlayRewardSoundOf(SOUND sound) {
    if (!auduiController) return;
    if (auduiController->engine().audioPaused)
        auduiController->afterHold_ = sound;
    else
        auduiController->PlaySound(sound);
}

void AudioController::Update(float /*dt*/) {
    if (!afterHold_ || engine().audioPaused) return;
    // PlaySound checks the switch again; if sound was turned off meanwhile, the waiting effect is
    // dropped, since the reset follows either way.
    PlaySound(*afterHold_);
    afterHold_.reset();
}

void AudioController::Describe(engine::FieldSet<AudioController>& f) {
    f.State("isSound", &AudioController::isSound);
    f.Editor("audioSource", &AudioController::audioSource);
    f.Editor("factorySource", &AudioController::factorySource);
    f.Editor("popupSource", &AudioController::popupSource);
    f.Editor("buyFactorySound", &AudioController::buyFactorySound);
    f.Editor("balloonCathedSound", &AudioController::balloonCathedSound);
    f.Editor("upgradeFactorySound", &AudioController::upgradeFactorySound);
    f.Editor("stepReadySound", &AudioController::stepReadySound);
    f.Editor("factoryReadySound", &AudioController::factoryReadySound);
    f.Editor("levelCompleteSound", &AudioController::levelCompleteSound);
    f.Optional("soundOnBtn", &AudioController::soundOnBtn);
    f.Optional("soundOffBtn", &AudioController::soundOffBtn);
    f.Editor("bgMusic", &AudioController::bgMusic);
    f.Method("SoundOn", &AudioController::SoundOn);
    f.Method("SoundOff", &AudioController::SoundOff);
}

}  // namespace game
