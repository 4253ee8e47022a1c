/*
 * Lets the player pick a language and ticks the one in use. The three language buttons all end in
 * Choose, which saves the number, switches the running game and then moves the tick.
 */
#include "game/ui/language_popup.h"

#include <string>

#include "engine/engine.h"
#include "engine/node.h"
#include "game/services/services.h"
#include "game/show.h"

namespace game {

void LanguagePopup::Awake() {
    language = SavedLanguage(SaveStoreOf(*this));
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
    SaveStoreOf(*this).Save("language", language);
    SwitchLanguage(engine(), chosen);
    // Must follow the switch, since the ticks are read from the texts now in use.
    ShowMarks();
}

void LanguagePopup::ShowMarks() {
    // Taken from the texts and not from the language field, so the device's language gets its tick
    // while that field is -1.
    const std::string& current = engine().texts.language();
    // Marks beyond the known languages are hidden, which also keeps the index within
    // LanguageCode's table.
    for (size_t i = 0; i < marks.size(); ++i)
        Show(marks[i], static_cast<int32_t>(i) < kLanguageCount &&
                           current == LanguageCode(static_cast<Language>(static_cast<int>(i))));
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
