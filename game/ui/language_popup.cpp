#include "game/ui/language_popup.h"

#include "engine/node.h"
#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/progression/player_data.h"
#include "game/services/services.h"
#include "game/show.h"
#include "game/ui/game_gui.h"
#include "platform/number_format.h"

namespace game {

namespace {
constexpr const char* kCodes[] = {"en", "de", "fr"};
constexpr int32_t kLanguages = static_cast<int32_t>(std::size(kCodes));
}  // namespace

void LanguagePopup::Awake() {
    int32_t stored = QuietInt(SaveStoreOf(*this), "language");
    language = stored >= 0 && stored < kLanguages ? stored : -1;
    // A relaunch in the same process must not keep an earlier run's choice.
    platform::UseCulture(language < 0 ? platform::DeviceCulture()
                                      : platform::CultureNamed(kCodes[language]));
    ShowMarks();
}

void LanguagePopup::ShowLanguages() {
    ShowMarks();
    node().SetActive(true);
}

void LanguagePopup::Close() {
    node().SetActive(false);
}

void LanguagePopup::English() {
    Choose(Language::kEnglish);
}
void LanguagePopup::German() {
    Choose(Language::kGerman);
}
void LanguagePopup::French() {
    Choose(Language::kFrench);
}

void LanguagePopup::Choose(Language chosen) {
    language = static_cast<int32_t>(chosen);
    platform::UseCulture(platform::CultureNamed(kCodes[language]));
    SaveStoreOf(*this).Save("language", language);
    ShowMarks();
    RefreshNumbers();
}

void LanguagePopup::ShowMarks() {
    for (size_t i = 0; i < marks.size(); ++i) Show(marks[i], static_cast<int32_t>(i) == language);
}

void LanguagePopup::RefreshNumbers() {
    PlayerData* player = PlayerData::playerData;
    if (!player || !player->gameGUI || !GameData::gameData) return;
    for (Factory* factory : GameData::gameData->factories)
        if (factory && !factory->isActive) factory->SetActive(false, false);
    player->gameGUI->SetPackages();
    player->gameGUI->SetCityProgress();
    player->gameGUI->SetMoney();
}

void LanguagePopup::Describe(engine::FieldSet<LanguagePopup>& f) {
    f.Editor("marks", &LanguagePopup::marks);
    f.State("language", &LanguagePopup::language);
    f.Method("ShowLanguages", &LanguagePopup::ShowLanguages);
    f.Method("Close", &LanguagePopup::Close);
    f.Method("English", &LanguagePopup::English);
    f.Method("German", &LanguagePopup::German);
    f.Method("French", &LanguagePopup::French);
}

}  // namespace game
