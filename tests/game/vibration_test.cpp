#include <gtest/gtest.h>

#include <vector>

#include "engine/node.h"
#include "engine/ui.h"
#include "platform/app_install.h"
#include "platform/vibrator.h"
#include "tests/support/dump_fields.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::SettingsShown;

using testing_support::TestGame;

// A phone's vibrator as the game sees it: the buzzes it was asked for.
struct RecordingVibrator : platform::Vibrator {
    std::vector<int> buzzes;
    void Vibrate(int milliseconds) override { buzzes.push_back(milliseconds); }
};

// A browser that offers to install the game once.
struct OfferedInstall : platform::AppInstall {
    bool offered = true;
    int dialogs = 0;
    bool Offered() const override { return offered; }
    void Install() override {
        ++dialogs;
        offered = false;
    }
};

// The switch is the player's: a purchase buzzes, the switch turned off stills it across a
// relaunch (a collected reward too), and on again it buzzes once more. A run on a platform
// without a vibrator has no row for it.
TEST(VibrationTest, PurchasesAndCollectionsBuzzWhileTheSavedSwitchIsOn) {
    TestGame game;
    game.Enter();
    game.Run("click SettingsBtn");
    EXPECT_FALSE(SettingsShown(game.Dump(), "vibrationRow"));
    game.Run("click CloseSettingsBtn");

    RecordingVibrator vibrator;
    game.engine().Provide<platform::Vibrator>(&vibrator);
    EXPECT_EQ(game.Run("click factory:0/BuyBtn"), "");
    ASSERT_EQ(vibrator.buzzes.size(), 1u);
    EXPECT_GT(vibrator.buzzes[0], 0);

    game.Run("click SettingsBtn");
    EXPECT_TRUE(SettingsShown(game.Dump(), "vibrationRow"));
    EXPECT_TRUE(SettingsShown(game.Dump(), "vibrationOffBtn"));
    EXPECT_EQ(game.Run("click settings.vibrationOffBtn"), "");
    EXPECT_TRUE(SettingsShown(game.Dump(), "vibrationOnBtn"));
    EXPECT_FALSE(game.session().save().Get<bool>("vibration", true));

    game.Run("restart");
    game.engine().Provide<platform::Vibrator>(&vibrator);
    game.Run("step 2\nclick CollectBtn");
    EXPECT_EQ(game.Dump()["playerData"]["vibration"], false);
    EXPECT_EQ(vibrator.buzzes.size(), 1u) << "switched off, a collected reward stays still";

    game.Run("click SettingsBtn");
    EXPECT_EQ(game.Run("click settings.vibrationOnBtn"), "");
    game.Run("click CloseSettingsBtn\nclick DebugMoneyBtn\nclick factory:1/BuyBtn");
    EXPECT_EQ(vibrator.buzzes.size(), 2u);
}

float CardHeight(TestGame& game) {
    engine::Node* card = game.engine().scenes.SceneRoot().Find("HUD/Settings/Card");
    return card->GetComponent<engine::Image>()->size.y;
}

// The Install row shows only while the platform offers it, and is gone once used; the card
// grows to hold the platform's rows and ends below the last one shown.
TEST(InstallTest, TheRowShowsWhileOfferedAndTheOfferIsUsedOnce) {
    TestGame game;
    game.Enter();
    game.Run("click SettingsBtn");
    EXPECT_FALSE(SettingsShown(game.Dump(), "installBtn"));
    float bare = CardHeight(game);
    game.Run("click CloseSettingsBtn");

    OfferedInstall install;
    RecordingVibrator vibrator;
    game.engine().Provide<platform::AppInstall>(&install);
    game.Run("click SettingsBtn");
    EXPECT_TRUE(SettingsShown(game.Dump(), "installBtn"));
    float offered = CardHeight(game);
    EXPECT_GT(offered, bare);
    EXPECT_EQ(game.Run("click settings.installBtn"), "");
    EXPECT_EQ(install.dialogs, 1);
    EXPECT_FALSE(SettingsShown(game.Dump(), "installBtn"));

    game.Run("click CloseSettingsBtn");
    game.engine().Provide<platform::Vibrator>(&vibrator);
    game.Run("click SettingsBtn");
    float vibrating = CardHeight(game);
    EXPECT_GT(vibrating, bare);
    EXPECT_LT(vibrating, offered) << "the vibration row lies above the Install row";
}

}  // namespace
