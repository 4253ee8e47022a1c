/*
 * Fills the settings panel each time it opens and passes its presses on to the sound, the player's
 * data and the platform. ShowSettings first decides which controls the scene and the platform
 * allow, then sets the paired buttons, fits the card to the rows left and activates the node last.
 * The sound, motion and vibration presses hand the change to their owner and then call SetButtons,
 * which reads the state back, so the buttons follow the state itself and not the press. Platform
 * services are looked up at each use and may be absent; a press that needs one then does nothing.
 */
#include "game/ui/settings.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/ui.h"
#include "game/engagement/rate_us.h"
#include "game/progression/player_data.h"
#include "game/services/services.h"
#include "game/show.h"
#include "game/sound/audio_controller.h"
#include "game/ui/privacy_policy.h"
#include "platform/app_install.h"
#include "platform/save_files.h"
#include "platform/vibrator.h"

namespace game {

namespace {
// Only an exact 5 counts: after a saved 4 the rate button is still offered.
bool RatedFiveStars(const platform::SaveStore& save) {
    return QuietInt(save, "ratedRating") == 5;
}
}  // namespace

void Settings::ShowSettings() {
    // A scene counts as a factory scene when the player data exists and holds a mainController.
    // The save below is read only then, because && stops at the first false.
    bool factoryScene = PlayerData::playerData && PlayerData::playerData->mainController;
    Show(rateUsBtn, factoryScene && !RatedFiveStars(SaveStoreOf(*this)));
    bool files = engine().FindService<platform::SaveFiles>() != nullptr;
    Show(exportSaveBtn, files);
    Show(importSaveBtn, files);
    Show(vibrationRow, engine().FindService<platform::Vibrator>() != nullptr);
    auto* install = engine().FindService<platform::AppInstall>();
    Show(installBtn, install && install->Offered());
    SetButtons();
    // After the Show calls above, since FitCard measures the rows by whether they are active now.
    FitCard();
    node().SetActive(true);
}

// Sizes the card from its lowest shown row. If the scene's card is 600 high and its lowest row
// ends at 560, the margin is 40; when the last shown row ends at 480, the card becomes 520 high.
void Settings::FitCard() {
    engine::Node* card = node().Find("Card");
    auto* frame = card ? card->GetComponent<engine::Image>() : nullptr;
    if (!frame) return;
    // The rows hang from the card's top edge; the bottom of each is its centre's offset plus
    // half its height.
    auto lowest = [card](bool shownOnly) {
        // Starts at the top edge, so a card with no row that counts gives 0 and never a negative
        // height.
        float bottom = 0;
        for (size_t i = 0; i < card->ChildCount(); ++i) {
            engine::Node* row = card->Child(i);
            auto* widget = row->GetComponent<engine::Widget>();
            // A widget with another vertical anchor is measured from a different origin, so its
            // offset cannot be compared with those of the rows.
            if (!widget || widget->anchor.y != 0 || (shownOnly && !row->activeSelf())) continue;
            bottom = std::max(bottom, widget->anchoredPosition.y + widget->size.y / 2);
        }
        return bottom;
    };
    // Zero means not measured yet. The height must be read before the assignment below shrinks the
    // frame, or a later opening would take the shrunk card for the full one. Hidden rows count
    // here, so the margin does not depend on what the platform offers.
    if (fullHeight_ == 0) {
        fullHeight_ = frame->size.y;
        margin_ = fullHeight_ - lowest(false);
    }
    frame->size.y = std::min(fullHeight_, lowest(true) + margin_);
}

// Shows exactly one button of each pair. With no AudioController the sound reads as off, and with
// no player data the motion reads as full and the vibration as off.
void Settings::SetButtons() {
    bool on = AudioController::auduiController && AudioController::auduiController->isSound;
    Show(soundOffBtn, on);
    Show(soundOnBtn, !on);
    bool still = PlayerData::playerData && PlayerData::playerData->reducedMotion;
    Show(reduceMotionOnBtn, !still);
    Show(reduceMotionOffBtn, still);
    bool buzz = PlayerData::playerData && PlayerData::playerData->vibration;
    Show(vibrationOnBtn, !buzz);
    Show(vibrationOffBtn, buzz);
}

void Settings::SoundOn() {
    if (AudioController::auduiController) AudioController::auduiController->SoundOn();
    SetButtons();
}

void Settings::SoundOff() {
    if (AudioController::auduiController) AudioController::auduiController->SoundOff();
    SetButtons();
}

void Settings::ReduceMotionOn() {
    if (PlayerData::playerData) PlayerData::playerData->SaveReducedMotion(true);
    SetButtons();
}

void Settings::ReduceMotionOff() {
    if (PlayerData::playerData) PlayerData::playerData->SaveReducedMotion(false);
    SetButtons();
}

void Settings::VibrationOn() {
    if (PlayerData::playerData) PlayerData::playerData->SaveVibration(true);
    SetButtons();
}

void Settings::VibrationOff() {
    if (PlayerData::playerData) PlayerData::playerData->SaveVibration(false);
    SetButtons();
}

void Settings::Install() {
    auto* install = engine().FindService<platform::AppInstall>();
    // The offer is asked for again at the press, as it may have ended since the panel opened, and
    // once more below so that the button follows the outcome.
    if (install && install->Offered()) install->Install();
    Show(installBtn, install && install->Offered());
}

void Settings::LanguageMenu() {
    Show(languagePopup, true);
    Close();
}

void Settings::ShowTerms() {
    OpenPrivacyPolicy(*this);
}

void Settings::ShowPrivacyPolicy() {
    OpenPrivacyPolicy(*this);
}

void Settings::ShowRateUs() {
    if (rateUsPopup) {
        // Refreshed while still inactive, so the popup is up to date when it appears. Without a
        // popup the press only closes the panel.
        rateUsPopup->Refresh("settings");
        rateUsPopup->node().SetActive(true);
    }
    Close();
}

void Settings::ExportSave() {
    if (auto* files = engine().FindService<platform::SaveFiles>()) files->Export();
}

void Settings::ImportSave() {
    if (auto* files = engine().FindService<platform::SaveFiles>()) files->Import();
}

void Settings::Close() {
    node().SetActive(false);
}

void Settings::Describe(engine::FieldSet<Settings>& f) {
    f.Editor("rateUsPopup", &Settings::rateUsPopup);
    f.Editor("rateUsBtn", &Settings::rateUsBtn);
    f.Editor("languagePopup", &Settings::languagePopup);
    f.Editor("soundOnBtn", &Settings::soundOnBtn);
    f.Editor("soundOffBtn", &Settings::soundOffBtn);
    f.Optional("reduceMotionOnBtn", &Settings::reduceMotionOnBtn);
    f.Optional("reduceMotionOffBtn", &Settings::reduceMotionOffBtn);
    f.Optional("exportSaveBtn", &Settings::exportSaveBtn);
    f.Optional("importSaveBtn", &Settings::importSaveBtn);
    f.Optional("vibrationRow", &Settings::vibrationRow);
    f.Optional("vibrationOnBtn", &Settings::vibrationOnBtn);
    f.Optional("vibrationOffBtn", &Settings::vibrationOffBtn);
    f.Optional("installBtn", &Settings::installBtn);
    f.Method("ShowSettings", &Settings::ShowSettings);
    f.Method("SoundOn", &Settings::SoundOn);
    f.Method("SoundOff", &Settings::SoundOff);
    f.Method("ReduceMotionOn", &Settings::ReduceMotionOn);
    f.Method("ReduceMotionOff", &Settings::ReduceMotionOff);
    f.Method("LanguageMenu", &Settings::LanguageMenu);
    f.Method("ShowTerms", &Settings::ShowTerms);
    f.Method("ShowPrivacyPolicy", &Settings::ShowPrivacyPolicy);
    f.Method("ShowRateUs", &Settings::ShowRateUs);
    f.Method("ExportSave", &Settings::ExportSave);
    f.Method("ImportSave", &Settings::ImportSave);
    f.Method("VibrationOn", &Settings::VibrationOn);
    f.Method("VibrationOff", &Settings::VibrationOff);
    f.Method("Install", &Settings::Install);
    f.Method("Close", &Settings::Close);
}

}  // namespace game
