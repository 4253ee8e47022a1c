/*
 * Taps controls that must refuse and checks the reason in the toast, the shake, and that money,
 * levels, factories and open panels stay as they were. Each row of the table gets its own game, is
 * brought on screen by its open commands, and is compared with a snapshot taken just before the
 * tap.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/panel.h"
#include "game/progression/player_data.h"
#include "game/ui/refusal_notice.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

// Every grey or locked control, tapped through the driver as a finger would, answers with a
// shake and its reason, and nothing is bought, paid, opened or closed.
TEST(RefusalTest, EveryGreyOrLockedControlAnswersATapWithItsReason) {
    // Each row leaves one cause for the refusal. The price rows are past the tutorial with 0 or 10
    // in money, while the tutorial rows have 1e9, so that a price can't be what stops them.
    const struct {
        const char* what;
        int tutorialLevel;
        double money;
        const char* open;    // driver commands that bring the control on screen
        const char* tap;     // the driver's target
        const char* shaken;  // the node, from the scene's root, whose widget shakes; or none
        const char* reason;
    } cases[] = {
        {"factory upgrade without money", 6, 0, "tap factory:0", "factoryPanel.factoryUpgradeBtn",
         "HUD/FactoryPanel/Card/FactoryUpgradeBtn", "Not enough money"},
        {"office row without money", 6, 0, "tap office", "shopPanel.loaderBtn",
         "HUD/ShopPanel/Card/Loader/LoaderBtn", "Not enough money"},
        {"office row in the tutorial's office step", 3, 1e9, "tap office", "shopPanel.loaderBtn",
         "HUD/ShopPanel/Card/Loader/LoaderBtn", "After the tutorial"},
        {"factory manager in the tutorial", 2, 1e9, "tap factory:0",
         "factoryPanel.managerHidePanel", "HUD/FactoryPanel/Card/Manager", "After the tutorial"},
        {"office manager in the tutorial", 3, 1e9, "tap office", "shopPanel.managerHidePanel",
         "HUD/ShopPanel/Card/Manager", "After the tutorial"},
        {"x5 of the welcome popup without a video", 6, 10, "pause\nclock +3600\nresume\nstep 2",
         "gameGUI.welcomeInactiveImage", "HUD/WelcomePanel/Card/WelcomeInactiveImage",
         "No video right now"},
        {"rating sent without a star", 6, 10, "click SettingsBtn\nclick RateUsBtn", "SubmitBtn",
         "HUD/RateUsPopup/Card/SubmitBtn", "Tap a star first"},
        {"a factory for sale without money", 6, 10, "", "factory:1/BuyBtn",
         "Level0/Factories/Factory1/BuyCanvas/BuyBtn", "Not enough money"},
        {"office at step 0", 0, 1e9, "", "office", nullptr, "After the tutorial"},
        {"owned factory at step 1", 1, 1e9, "", "factory:0", nullptr, "After the tutorial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game([&](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{c.tutorialLevel});
            // Factory 0 is owned so that its panel can be opened, and factory 1 stays for sale
            // with its sign up.
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("isActiveFactory", true);
            save.Save("moneyAmount", c.money);
            save.Save("wrappingLevel", int32_t{3});
        });
        game.Run("step 2");
        // An empty open string runs no command and counts as success.
        ASSERT_EQ(game.Run(c.open), "");
        auto* notice = game::RefusalNotice::refusalNotice;
        ASSERT_NE(notice, nullptr);
        const game::PlayerData& player = *game::PlayerData::playerData;
        // The snapshot is taken after the open commands, so that whatever they change isn't put
        // down to the tap.
        double money = player.moneyAmount;
        int32_t levels = player.OfficeCounterSum();
        auto panels = game.engine().panels.Panels();
        engine::Widget* shaken = nullptr;
        // The last two rows tap things in the scene that have no widget to shake, so only their
        // toast and the unchanged state are checked.
        if (c.shaken) {
            engine::Node* node = game.engine().scenes.SceneRoot().Find(c.shaken);
            ASSERT_NE(node, nullptr) << c.shaken;
            shaken = node->GetComponent<engine::Widget>();
        }
        float x = shaken ? shaken->anchoredPosition.x : 0;
        // A tap is accepted on a disabled control and gets an answer, whereas the driver's click
        // reports such a control as an error.
        ASSERT_EQ(game.Run("tap " + std::string(c.tap)), "");
        EXPECT_TRUE(notice->toast->activeSelf());
        EXPECT_EQ(notice->text->text, c.reason);
        if (shaken) {
            EXPECT_NE(shaken->anchoredPosition.x, x);  // it shakes
            game.Run("wait 0.5");
            // Compared exactly: the shake must put back the very position it started from, or
            // repeated taps would make the control drift.
            EXPECT_EQ(shaken->anchoredPosition.x, x);  // and comes to rest
        }
        EXPECT_EQ(player.moneyAmount, money);
        EXPECT_EQ(player.OfficeCounterSum(), levels);
        EXPECT_EQ(player.ownFactories.size(), 1u);
        // What was open stays open, and nothing else opens but the toast, which takes no taps.
        auto open = game.engine().panels.Panels();
        // The toast has a panel of its own in the list, so it is taken out before comparing. The
        // order of the others must also be unchanged.
        std::erase(open, notice->toast->GetComponent<engine::Panel>());
        EXPECT_EQ(open, panels);
        // The toast has to hide by itself, with no further tap.
        game.Run("wait 2");
        EXPECT_FALSE(notice->toast->activeSelf());
    }
}

}  // namespace
