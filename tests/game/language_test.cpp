/*
 * Drives a running TestGame through language switches and compares what the labels then show with
 * the JSON text tables, which are keyed by the English text. The helpers gather labels from two
 * node trees and reduce them to lists of leftovers, so a failing check prints the offending paths
 * or log lines. One test walks the popups and panels in German, French and English within one
 * session, another restarts the game to follow the saved choice, and the last two cover how a
 * locale or a stored number selects the language. Number formats are checked along with the words,
 * because a switch also changes the decimal mark.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "engine/engine.h"
#include "game/ui/language.h"
#include "game/ui/statistics_panel.h"
#include "platform/number_format.h"
#include "tests/support/dump_fields.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::Widget;

using game::Language;
using testing_support::TestGame;

// The file is read anew on each call; "de" gives text/de.json under the content folder. If it
// cannot be opened the parse throws and the test fails, instead of handing StillEnglish an empty
// table that nothing could violate.
nlohmann::json Table(const std::string& code) {
    std::ifstream in(std::string(engine::build_paths::ContentDir()) + "/text/" + code + ".json");
    return nlohmann::json::parse(in);
}

// Built from the leaf upwards by putting each parent's name in front, so the root's name ends up
// first. A node without a parent gives just its own name.
std::string PathOf(const engine::Node& node) {
    std::string path = node.name;
    for (const engine::Node* n = node.parent(); n; n = n->parent()) path = n->name + "/" + path;
    return path;
}

// Persistent nodes and the current scene hang under separate roots, so both are searched. The
// pointers belong to the engine and are good only while those nodes exist.
std::vector<engine::Label*> Labels(engine::Engine& e) {
    auto labels = testing_support::FindAll<engine::Label>(e.scenes.PersistentRoot());
    auto scene = testing_support::FindAll<engine::Label>(e.scenes.SceneRoot());
    labels.insert(labels.end(), scene.begin(), scene.end());
    return labels;
}

// Labels that still show an English text the language has other words for.
std::vector<std::string> StillEnglish(engine::Engine& e, const nlohmann::json& table) {
    // The table is const, so contains has to come before the lookup: operator[] on a const json
    // must not be given a missing key. Words spelled alike in both languages map to themselves and
    // are not counted.
    std::vector<std::string> out;
    for (engine::Label* label : Labels(e))
        if (table.contains(label->text) && table[label->text] != label->text)
            out.push_back(PathOf(label->node()) + ": " + label->text);
    return out;
}

// Errors the game logged about texts without a translation.
std::vector<std::string> MissingTexts(engine::Engine& e) {
    std::vector<std::string> out;
    for (const std::string& line : e.log.Lines())
        if (line.find(" text for \"") != std::string::npos) out.push_back(line);
    return out;
}

// The statistics rows and the advice under them, as shown.
std::vector<std::string> StatisticsTexts(TestGame& game) {
    // Hidden rows are left out and the advice goes last, so with four rows shown the advice sits
    // at index 4.
    std::vector<std::string> out;
    auto* panel = testing_support::FindOne<game::StatisticsPanel>(game.engine());
    for (engine::Node* row : panel->rows)
        if (row->activeSelf()) out.push_back(row->GetComponentInChildren<engine::Label>()->text);
    out.push_back(panel->advice->text);
    return out;
}

// A player back after ten minutes with one factory, past the tutorial: the welcome-back popup
// is open, and every panel can be reached.
std::unique_ptr<TestGame> BackAfterTenMinutes() {
    // The exit time lies 600 seconds before 12:00, which the welcome popup then reports as 10 min
    // away.
    auto game = std::make_unique<TestGame>([](platform::SaveStore& save) {
        platform::DateTime start;
        platform::DateTime::FromIso("2026-06-01T12:00:00", start);
        save.Save("exitTime", start.PlusSeconds(-600));
        save.Save("shopTrucksAmount", int32_t{3});
        save.Save("wrappingLevel", int32_t{2});
        save.Save("moneyAmount", 1000.0);
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("factoriesLevels", std::vector<int32_t>{1});
        save.Save("isActiveFactory", true);
    });
    game->Run("step 2");
    return game;
}

TEST(LanguageTest, TheChoiceRewritesEveryTextOnScreenAndEnglishComesBackAsWritten) {
    auto game = BackAfterTenMinutes();
    engine::Engine& e = game->engine();
    // Keyed by pointer and read again at the end of the test, so no step in between may destroy a
    // label.
    std::map<engine::Label*, std::string> english;
    for (engine::Label* label : Labels(e)) english[label] = label->text;
    ASSERT_EQ(Widget(*game, "gameGUI", "welcomeBreakdown")["text"],
              "10 min away \u00d7 4 office levels \u00d7 location bonus 1");

    // Switched while the welcome-back popup is open, as a layout check would.
    game::SwitchLanguage(e, Language::kGerman);
    EXPECT_EQ(StillEnglish(e, Table("de")), std::vector<std::string>{});
    EXPECT_EQ(Widget(*game, "gameGUI", "welcomeBreakdown")["text"],
              "10 Min. weg \u00d7 4 Büro-Stufen \u00d7 Ortsbonus 1");
    // 600 seconds × 4 levels × bonus 1 gives 2400. Added to the 1000 in the save, it makes the
    // $3,40k checked after the popup is collected.
    EXPECT_EQ(Widget(*game, "gameGUI", "welcomeAmount")["text"], "<sprite index=0> $2,40k");
    game->Run("click CollectBtn\nclick SettingsBtn");
    EXPECT_EQ(Widget(*game, "settings", "rateUsBtn")["caption"], "Bewerte uns");
    EXPECT_EQ(Widget(*game, "settings", "languagePopup")["title"], "Sprache");

    // The player's way: the popup, then every panel in French.
    game->Run("click LanguageBtn\nclick FrenchBtn\nclick CloseLanguageBtn");
    EXPECT_EQ(StillEnglish(e, Table("fr")), std::vector<std::string>{});
    EXPECT_EQ(Widget(*game, "gameGUI", "totalMoneyText")["text"], "$3,40k");
    game->Run("tap factory:0");
    EXPECT_EQ(Widget(*game, "gameGUI", "factoryPanel.managerLevel")["text"], "Niv. 1");
    EXPECT_EQ(Widget(*game, "gameGUI", "factoryPanel.factoryUpgradeBtn")["caption"], "AMÉLIORER");
    EXPECT_EQ(Widget(*game, "gameGUI", "factoryPanel.capacity")["text"], "1,1");
    game->Run("click CloseFactoryBtn\nclick StatisticsBtn");
    std::vector<std::string> rows = StatisticsTexts(*game);
    ASSERT_EQ(rows.size(), 5u);
    // rfind from position 0 can match only at the front, which makes this a prefix test. The
    // no-break space before the colon is part of the expected French text.
    EXPECT_EQ(rows[0].rfind("Ferme céréalière\u00a0: ", 0), 0u) << rows[0];
    EXPECT_EQ(rows[0].substr(rows[0].size() - 5), "colis") << rows[0];
    EXPECT_EQ(rows[1].rfind("Le bureau reçoit\u00a0: ", 0), 0u) << rows[1];
    EXPECT_EQ(rows[3].rfind("La ville paie\u00a0: ", 0), 0u) << rows[3];
    EXPECT_NE(rows[4].find("Améliorer Ferme céréalière"), std::string::npos) << rows[4];
    game->Run("click CloseStatisticsBtn");
    EXPECT_EQ(MissingTexts(e), std::vector<std::string>{});

    // Back in English every content text shows its original words again.
    game->Run("click SettingsBtn\nclick LanguageBtn\nclick EnglishBtn\nclick CloseLanguageBtn");
    const nlohmann::json german = Table("de");
    for (auto& [label, text] : english) {
        // Only labels that showed their source text at the start are compared. A computed text,
        // such as an amount, may rightly differ by now.
        if (text != label->source || !german.contains(text)) continue;
        EXPECT_EQ(label->text, text) << PathOf(label->node());
    }
    game->Run("click StatisticsBtn");
    EXPECT_EQ(StatisticsTexts(*game)[3].rfind("City pays: ", 0), 0u);
    EXPECT_EQ(StatisticsTexts(*game)[0].rfind("Grain Farm: ", 0), 0u);
}

TEST(LanguageTest, TheChoiceIsSavedAndKeptAcrossARelaunch) {
    TestGame game;
    game.Enter();
    game.Run("click DebugMoneyBtn\nclick SettingsBtn\nclick LanguageBtn");
    // The language popup takes the settings panel's place; the tick is on the language in use.
    EXPECT_EQ(game.Dump()["settings"]["shown"], false);
    EXPECT_EQ(game.Dump()["languagePopup"]["widgets"]["marks.0"]["shown"], true);
    game.Run("click GermanBtn\nclick CloseLanguageBtn");
    // German is stored as 1. The default of -1 keeps a missing key from passing as a choice.
    EXPECT_EQ(game.session().save().Get<int32_t>("language", -1), 1);

    // Analytics keep the device's formats: the tap bonus report still writes "1.xx".
    game.Events();
    game.Run("click TapSpeedBtn\nwait 5");
    // Without this flag the loop would pass when no speed_up event came at all.
    bool reported = false;
    for (auto& event : game.Events()) {
        if (event["name"] != "speed_up") continue;
        reported = true;
        std::string multiplier = event["params"]["multiplier"];
        EXPECT_NE(multiplier.find('.'), std::string::npos) << multiplier;
    }
    EXPECT_TRUE(reported);

    game.Run("restart\nstep 2\nclick CollectBtn");
    // Three characters are enough to show the decimal mark, so the check holds whatever digits
    // follow it.
    EXPECT_EQ(Widget(game, "gameGUI", "totalMoneyText")["text"].get<std::string>().substr(0, 3),
              "$1,");
    EXPECT_EQ(StillEnglish(game.engine(), Table("de")), std::vector<std::string>{});
    game.Run("click SettingsBtn\nclick LanguageBtn");
    EXPECT_EQ(game.Dump()["languagePopup"]["widgets"]["marks.1"]["shown"], true);
    EXPECT_EQ(game.Dump()["languagePopup"]["language"], 1);
    game.Run("click EnglishBtn\nrestart\nstep 2\nclick CollectBtn");
    EXPECT_EQ(Widget(game, "gameGUI", "totalMoneyText")["text"].get<std::string>().substr(0, 3),
              "$1.");
    EXPECT_EQ(Widget(game, "settings", "rateUsBtn")["caption"], "Rate us");
}

// Case is ignored and a region, encoding or modifier after the two letters does not matter, but
// the code must end there: "deu" is not taken for German. Whatever names neither German nor French
// falls back to English.
TEST(LanguageTest, ADeviceLocaleNamesItsLanguage) {
    const struct {
        const char* locale;
        Language language;
    } cases[] = {
        {"de_DE.UTF-8", Language::kGerman},
        {"de-AT", Language::kGerman},
        {"fr-FR", Language::kFrench},
        {"FR_ca@euro", Language::kFrench},
        {"en_GB.UTF-8", Language::kEnglish},
        {"pt_BR", Language::kEnglish},
        {"C", Language::kEnglish},
        {"deu", Language::kEnglish},
        {"", Language::kEnglish},
    };
    for (const auto& c : cases) EXPECT_EQ(game::LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(LanguageTest, ASavedValueThatNamesNoLanguageLeavesTheDevicesOne) {
    // The valid choices reach up to 2 for French, so 3 is the first number past them and -1 lies
    // just below.
    for (int32_t stored : {-1, 3, 1000}) {
        // An earlier run in this process chose German: a new one starts from its own save.
        platform::UseCulture(platform::CultureNamed("de"));
        TestGame game([&](platform::SaveStore& save) { save.Save("language", stored); });
        game.Enter();
        EXPECT_EQ(game.engine().texts.language(), "en") << stored;
        EXPECT_EQ(Widget(game, "gameGUI", "packagesAmount")["text"], "0.0") << stored;
        // A rejected number is not carried on: even with 3 or 1000 in the save, the popup reports
        // -1.
        EXPECT_EQ(game.Dump()["languagePopup"]["language"], -1) << stored;
    }
    // The counterpart: a valid 2 takes effect on entering, without a click, and shows in the
    // decimal comma.
    TestGame french([](platform::SaveStore& save) { save.Save("language", int32_t{2}); });
    french.Enter();
    EXPECT_EQ(Widget(french, "gameGUI", "packagesAmount")["text"], "0,0");
}

}  // namespace
