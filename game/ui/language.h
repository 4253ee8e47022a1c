#pragma once
#include <cstdint>
#include <string_view>

namespace engine {
class Engine;
}
namespace platform {
class SaveStore;
}

namespace game {

// The languages a player can pick, in the order of the popup's buttons; saved by number.
enum class Language { kEnglish = 0, kGerman, kFrench };
inline constexpr int32_t kLanguageCount = 3;

// "en", "de", "fr": the name of the language's text table and number culture.
const char* LanguageCode(Language language);
// The language a locale name speaks ("de_DE.UTF-8", "fr-FR"); English for any other.
Language LanguageOfLocale(std::string_view localeName);
// The player's saved choice, or -1 when there is none (or it names no language).
int32_t SavedLanguage(const platform::SaveStore& save);

// Texts and numbers in `language` from now on, without rewriting what is on screen: for the
// start of a run, before the first scene.
void ApplyLanguage(engine::Engine& e, Language language);
// Switches a running game to `language`: every text on screen, the content's and the game's
// own, is written again in it. Nothing is saved.
void SwitchLanguage(engine::Engine& e, Language language);

}  // namespace game
