#pragma once
#include "engine/component.h"
#include "engine/effects.h"
#include "engine/field_set.h"

namespace game {

// The six sound effects.
enum class SOUND {
    buyFactory = 0,
    balloonCatched,
    upgradeFactory,
    stepReady,
    factoryReady,
    levelComplete
};

const char* SoundName(SOUND sound);

// Plays the game's sound effects; one long-lived instance.
class AudioController : public engine::Component {
  public:
    static AudioController* auduiController;

    engine::AudioSource* source = nullptr;
    bool isSound = true;

    void Awake() override;
    void OnDestroy() override;
    void PlaySound(SOUND sound);
    // Plays through the published instance, when there is one.
    static void PlaySoundOf(SOUND sound);

    static void Describe(engine::FieldSet<AudioController>& f);
};

}  // namespace game
