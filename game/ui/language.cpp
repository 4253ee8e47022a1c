/*
 * Turns a language into its code, reads it from a locale name or the save, and puts it into use.
 * ApplyLanguage sets the number culture and the text table only; SwitchLanguage also rewrites the
 * texts the game composed itself.
 */
#include "game/ui/language.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/engine.h"
#include "game/production/factory.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/ui/game_gui.h"
#include "game/ui/statistics_panel.h"
#include "platform/number_format.h"
#include "platform/save_store.h"

namespace game {

namespace {
constexpr const char* kCodes[] = {"en", "de", "fr"};
// A new language needs its code here, at the index of its enum value, as well as a higher
// kLanguageCount.
static_assert(std::size(kCodes) == kLanguageCount);

// The texts the game writes itself, written again.
void RewriteGameTexts(engine::Engine& e) {
    PlayerData* player = PlayerData::playerData;
    if (!player || !player->gameGUI || !GameData::gameData) return;
    // Only factories not owned are visited, and each is given the state it already has.
    for (Factory* factory : GameData::gameData->factories)
        if (factory && !factory->isActive) factory->SetActive(false, false);
    player->gameGUI->SetPackages();
    player->gameGUI->SetCityProgress();
    player->gameGUI->SetMoney();  // and the open upgrade panel
    player->gameGUI->RewriteWelcome();
    for (StatisticsPanel* panel : e.scenes.SceneRoot().GetComponentsInChildren<StatisticsPanel>())
        if (panel->node().ActiveInHierarchy()) panel->Refresh();
}
}  // namespace

const char* LanguageCode(Language language) {
    return kCodes[static_cast<int>(language)];
}

Language LanguageOfLocale(std::string_view localeName) {
    // "de_DE.UTF-8" is cut at the underscore to "de"; a name without a separator is kept whole, so
    // "C" becomes "c", matches no code and yields English.
    std::string code(localeName.substr(0, localeName.find_first_of("_-.@")));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int32_t i = 0; i < kLanguageCount; ++i)
        if (code == kCodes[i]) return static_cast<Language>(i);
    return Language::kEnglish;
}

int32_t SavedLanguage(const platform::SaveStore& save) {
    if (!save.HasKey("language")) return -1;
    int32_t stored = save.Get<int32_t>("language", -1);
    // The range check keeps a stored 3 or -5 from being cast to a Language and read past the end
    // of kCodes.
    return stored >= 0 && stored < kLanguageCount ? stored : -1;
}

void ApplyLanguage(engine::Engine& e, Language language) {
    platform::UseCulture(platform::CultureNamed(LanguageCode(language)));
    e.texts.Use(e.resources, LanguageCode(language), e.log);
}

void SwitchLanguage(engine::Engine& e, Language language) {
    platform::UseCulture(platform::CultureNamed(LanguageCode(language)));
    e.UseLanguage(LanguageCode(language));
    // Comes last, because the rewritten texts take their words and number formats from what the
    // two calls above set.
    RewriteGameTexts(e);
}

}  // namespace game
