/*
 * Checks which language the game speaks at start, read from one button caption in its dump. The
 * headless case runs the real binary under a German locale, while the player's case drives a
 * Driver inside this process under a French one. In both, a language number stored in the save
 * decides over the locale.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/cargotown/driver.h"
#include "engine/build_paths.h"
#include "platform/data_dir.h"
#include "platform/sqlite_save_store.h"
#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kEnterAndDump[] = "step 1\ntap marker\nstep 2\ndump\n";

// The environment variable `name` set to `value` (or unset) while this lives.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because setenv and unsetenv may invalidate the pointer getenv
        // returned. The name is kept as a bare pointer, so it must outlive this object, as a
        // literal does.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string UpgradeCaption(const nlohmann::json& dump) {
    return dump["gameGUI"]["widgets"]["factoryPanel.factoryUpgradeBtn"]["caption"];
}

// The real binary, headless, on a machine whose locale is German: English, unless the save
// holds a choice.
TEST(DeviceLanguageTest, HeadlessRunsSpeakEnglishWhateverTheMachinesLocale) {
    // -1 stands for no saved choice; 2 is stored and gives the French caption.
    for (int32_t saved : {-1, 2}) {
        testing_support::TempDir dir;
        dir.Write("script.txt", kEnterAndDump);
        if (saved >= 0)
            platform::SqliteSaveStore::Open(dir.File(platform::kSaveFileName))
                .store->Save("language", saved);
        // CARGOTOWN_CULTURE is removed so that a value from the calling shell cannot reach the
        // game.
        auto run = testing_support::RunCommand(
            "env -u CARGOTOWN_CULTURE LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "
            "LC_MESSAGES=de_DE.UTF-8 " +
            testing_support::GameCommand() + " --headless --data-dir '" + dir.path() +
            "' --script '" + dir.File("script.txt") + "'");
        ASSERT_EQ(run.status, 0) << run.out;
        // Takes the text from the last line that starts with a brace. If the dump is the whole
        // output, rfind gives npos and adding 1 wraps to 0, so parsing starts at the beginning.
        nlohmann::json dump = nlohmann::json::parse(run.out.substr(run.out.rfind("\n{") + 1));
        EXPECT_EQ(UpgradeCaption(dump), saved < 0 ? "UPGRADE" : "AMÉLIORER");
        EXPECT_EQ(dump["gameGUI"]["widgets"]["packagesAmount"]["text"], saved < 0 ? "0.0" : "0,0");
    }
}

// A player's own run (not headless) starts in the device's language, until a choice is saved.
TEST(DeviceLanguageTest, APlayersFirstStartFollowsTheDevice) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared to let LANG decide.
    // The guards stand before the driver, so they are in place when it is built and restored after
    // it is destroyed.
    ScopedEnv pinned("CARGOTOWN_CULTURE", nullptr);
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    testing_support::TempDir dir;
    driver::Options options;
    options.dataDir = dir.path();
    options.contentDir = engine::build_paths::ContentDir();
    driver::Driver game(options);
    // Each call goes on with the same game, so what one call changes is still there for the next.
    auto dump = [&](const std::string& commands) {
        std::istringstream in(commands);
        std::ostringstream out;
        game.Run(in, out);
        return nlohmann::json::parse(out.str().substr(out.str().rfind("\n{") + 1));
    };
    EXPECT_EQ(UpgradeCaption(dump(kEnterAndDump)), "AMÉLIORER");
    // 1 gives the German caption after the restart, which neither the French LANG nor the English
    // default could produce.
    game.session().save().Save("language", int32_t{1});
    EXPECT_EQ(UpgradeCaption(dump(std::string("restart\n") + kEnterAndDump)), "AUSBAUEN");
}

}  // namespace
