#pragma once
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/effects.h"
#include "engine/field_set.h"

namespace engine {
class Node;
}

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

// The sound player: the effects on their three sources, the background music and the sound
// switch, kept in "isSound". One long-lived instance; a second one removes itself.
class AudioController : public engine::Component {
  public:
    static AudioController* auduiController;

    bool isSound = true;
    engine::AudioSource* audioSource = nullptr;
    engine::AudioSource* factorySource = nullptr;
    engine::AudioSource* popupSource = nullptr;
    // The clip of each effect, by name.
    std::string buyFactorySound;
    std::string balloonCathedSound;
    std::string upgradeFactorySound;
    std::string stepReadySound;
    std::string factoryReadySound;
    std::string levelCompleteSound;
    engine::Node* soundOnBtn = nullptr;   // offers to switch sound on
    engine::Node* soundOffBtn = nullptr;  // offers to switch sound off
    engine::Node* bgMusic = nullptr;

    AudioController() { hooks = kUpdate; }
    void Awake() override;
    // Reads the switch from the save and applies it to the music and the buttons.
    void Start() override;
    void OnDestroy() override;
    // Shows the button that offers the opposite of the current state.
    void SetButtons();
    // Plays the effect once on its source, unless sound is off.
    void PlaySound(SOUND sound);
    // Switch sound and music off / on and save the choice.
    void SoundOff();
    void SoundOn();
    // Holds every sound (an advertisement is on screen) or lets it go on; music that the
    // player switched off stays off.
    void Pause(bool paused);

    // Plays through the published instance, when there is one, and buzzes the phone for it.
    static void PlaySoundOf(SOUND sound);
    // A reward's sound: paid while an advertisement holds every sound, it is heard as soon as
    // the advertisement lets the sound go, instead of being lost.
    static void PlayRewardSoundOf(SOUND sound);
    // Plays the reward sound that waited for the end of the hold.
    void Update(float dt) override;

    static void Describe(engine::FieldSet<AudioController>& f);

  private:
    void Switch(bool on);
    std::optional<SOUND> afterHold_;
};

}  // namespace game
