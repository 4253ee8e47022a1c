#pragma once
#include "engine/component.h"
#include "engine/field_set.h"

namespace engine {
class Node;
}

namespace game {

class RateUs;

// The settings panel: sound on or off, reduced motion, the language popup, the terms and privacy
// links, the rating prompt and, where the platform can, vibration, the save's export and
// import and installing the game as an app. Lives on the panel's own node.
class Settings : public engine::Component {
  public:
    RateUs* rateUsPopup = nullptr;
    engine::Node* rateUsBtn = nullptr;
    engine::Node* languagePopup = nullptr;
    engine::Node* soundOnBtn = nullptr;
    engine::Node* soundOffBtn = nullptr;
    engine::Node* reduceMotionOnBtn = nullptr;   // shown while the motion is full
    engine::Node* reduceMotionOffBtn = nullptr;  // shown while it is reduced
    engine::Node* exportSaveBtn = nullptr;       // shown where the platform moves save files
    engine::Node* importSaveBtn = nullptr;
    engine::Node* vibrationRow = nullptr;     // shown where the platform vibrates
    engine::Node* vibrationOnBtn = nullptr;   // shown while the vibration is off
    engine::Node* vibrationOffBtn = nullptr;  // shown while it is on
    engine::Node* installBtn = nullptr;       // shown while the platform offers to install

    // The gear button: the rate button only in a factory scene and until a five-star rating.
    void ShowSettings();
    // Shows the sound, motion and vibration buttons that offer the opposite of the current
    // state.
    void SetButtons();
    void SoundOn();
    void SoundOff();
    // A still screen: no bobbing, swaying, flying coins or rolling numbers; and back.
    void ReduceMotionOn();
    void ReduceMotionOff();
    void VibrationOn();
    void VibrationOff();
    // The platform's own dialog that installs the game as an app.
    void Install();
    // Opens the language popup in place of the panel.
    void LanguageMenu();
    void ShowTerms();
    void ShowPrivacyPolicy();
    void ShowRateUs();
    // The save handed to the player as one file, or replaced by one he picks.
    void ExportSave();
    void ImportSave();
    void Close();

    static void Describe(engine::FieldSet<Settings>& f);

  private:
    // The card ends below its last shown row, so that rows the platform lacks leave no empty
    // foot; the margin below that row is the scene's own.
    void FitCard();
    float fullHeight_ = 0;  // the card as the scene made it, read once
    float margin_ = 0;      // from the lowest row of the scene to the card's bottom
};

}  // namespace game
