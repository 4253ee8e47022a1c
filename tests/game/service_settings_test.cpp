/*
 * Loads service settings from a content folder and checks which source wins for a field and how a
 * bad file is refused. Most tests write their own settings.json into a temporary folder through
 * Content, while the first reads the real content folder. The environment is shared by the whole
 * process, so the test that sets variables clears them again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/build_paths.h"
#include "game/services/service_settings.h"
#include "tests/support/temp_dir.h"

namespace {

// A content folder holding only the given settings file.
std::string Content(const testing_support::TempDir& dir, const std::string& settings) {
    dir.Write("settings.json", settings);
    return dir.path();
}

TEST(ServiceSettingsTest, TheRepositoryHoldsPlaceholdersOnly) {
    game::ServiceSettings s = game::LoadServiceSettings(engine::build_paths::ContentDir());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(s.deployment.sdkKey.rfind("PLACEHOLDER", 0), 0u);
    EXPECT_EQ(s.deployment.analyticsKey, "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(s.deployment.attributionKey.rfind("PLACEHOLDER", 0), 0u);
    EXPECT_NE(s.deployment.privacyPolicyUrl.find(".invalid"), std::string::npos);
    EXPECT_EQ(s.ads.fillRate, 1);
    EXPECT_TRUE(s.ads.timers);
}

TEST(ServiceSettingsTest, TheEnvironmentOverridesTheFile) {
    testing_support::TempDir dir;
    std::string content =
        Content(dir, R"({"deployment": {"sdkKey": "from-file"}, "localAds": {"fillRate": 0.5}})");
    setenv("CARGOTOWN_SDK_KEY", "from-environment", 1);
    setenv("CARGOTOWN_ADS_LOAD_DELAY", "0.25", 1);
    setenv("CARGOTOWN_ADS_CONSENT", "applies", 1);
    game::ServiceSettings s = game::LoadServiceSettings(content);
    // Cleared right after loading, before the checks, as later tests in this process would
    // otherwise load the overrides too.
    unsetenv("CARGOTOWN_SDK_KEY");
    unsetenv("CARGOTOWN_ADS_LOAD_DELAY");
    unsetenv("CARGOTOWN_ADS_CONSENT");
    EXPECT_EQ(s.deployment.sdkKey, "from-environment");
    // No variable was set for this field, so the file's 0.5 stands.
    EXPECT_EQ(s.ads.fillRate, 0.5);
    EXPECT_EQ(s.ads.loadDelay, 0.25);
    EXPECT_EQ(s.ads.consent, platform::ConsentDialogState::kApplies);
    EXPECT_EQ(s.ads.adLength, platform::LocalAdSettings{}.adLength) << "defaults fill the gaps";
}

TEST(ServiceSettingsTest, BadValuesAreReportedWithTheirPlace) {
    // The message is a fragment to look for: the JSON path of the bad field, with ": unknown"
    // where the name itself is refused.
    struct Case {
        const char* settings;
        const char* message;
    };
    for (Case c : {Case{R"({"localAds": {"fillRate": 2}})", "$.localAds.fillRate"},
                   Case{R"({"localAds": {"timers": "yes"}})", "$.localAds.timers"},
                   Case{R"({"localAds": {"consent": "maybe"}})", "$.localAds.consent"},
                   Case{R"({"deployment": {"sdkKey": 5}})", "$.deployment.sdkKey"},
                   Case{R"({"deployment": []})", "$.deployment"},
                   Case{R"({"localAds": {"fillrate": 0.5}})", "$.localAds.fillrate: unknown"},
                   Case{R"({"deployment": {"sdkKee": "k"}})", "$.deployment.sdkKee: unknown"},
                   Case{"[]", "settings.json: $: expected an object"}}) {
        testing_support::TempDir dir;
        try {
            game::LoadServiceSettings(Content(dir, c.settings));
            // Reached only if loading accepted the bad settings.
            ADD_FAILURE() << c.settings;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
