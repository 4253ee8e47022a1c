#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "game/ui/refusal_notice.h"
#include "game/ui/shop_upgrade_panel.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::FindOne;
using testing_support::TestGame;

// Presses and releases over the button as a finger would.
void PressButton(TestGame& game, const engine::Button& button) {
    engine::Vec3 at = button.Rect().Center();
    game.engine().input.QueuePress(at.x, at.y);
    game.Run("step 1");
    game.engine().input.QueueRelease();
    game.Run("step 1");
}

// Every grey or gated control answers a press with its reason, and nothing is bought or opened.
TEST(RefusalTest, EveryGreyOrGatedControlAnswersWithItsReason) {
    const struct {
        const char* what;
        int tutorialLevel;
        double money;
        // Opens what is needed and presses the control; returns the button pressed, if any.
        std::function<engine::Button*(TestGame&, game::GameGUI&)> press;
        const char* reason;
    } cases[] = {
        {"factory upgrade without money", 6, 0,
         [](TestGame& g, game::GameGUI& gui) {
             g.Run("tap factory:0");
             return gui.factoryPanel->factoryUpgradeBtn;
         },
         "Not enough money"},
        {"office row without money", 6, 0,
         [](TestGame& g, game::GameGUI& gui) {
             g.Run("tap office");
             return gui.shopPanel->loaderBtn;
         },
         "Not enough money"},
        {"office row in the tutorial's office step", 3, 1e9,
         [](TestGame& g, game::GameGUI& gui) {
             g.Run("tap office");
             return gui.shopPanel->loaderBtn;
         },
         "After the tutorial"},
        {"office at step 0", 0, 1e9,
         [](TestGame& g, game::GameGUI&) {
             g.Run("tap office");
             return nullptr;
         },
         "After the tutorial"},
        {"owned factory at step 1", 1, 1e9,
         [](TestGame& g, game::GameGUI&) {
             g.Run("tap factory:0");
             return nullptr;
         },
         "After the tutorial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game([&](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{c.tutorialLevel});
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("isActiveFactory", true);
            save.Save("moneyAmount", c.money);
        });
        game.Run("step 2");
        auto* gui = FindOne<game::GameGUI>(game.engine());
        auto* notice = game::RefusalNotice::refusalNotice;
        ASSERT_NE(notice, nullptr);
        int32_t levels = game::PlayerData::playerData->OfficeCounterSum();
        engine::Button* button = c.press(game, *gui);
        if (button) {
            ASSERT_FALSE(button->interactable);
            float x = button->anchoredPosition.x;
            PressButton(game, *button);
            EXPECT_NE(button->anchoredPosition.x, x);  // it shakes
            game.Run("wait 0.5");
            EXPECT_EQ(button->anchoredPosition.x, x);  // and comes to rest
        } else {
            EXPECT_FALSE(gui->isFactoryOpen || gui->isShopOpen);
        }
        EXPECT_TRUE(notice->toast->activeSelf());
        EXPECT_EQ(notice->text->text, c.reason);
        EXPECT_EQ(game::PlayerData::playerData->moneyAmount, c.money);
        EXPECT_EQ(game::PlayerData::playerData->OfficeCounterSum(), levels);
        game.Run("wait 2");
        EXPECT_FALSE(notice->toast->activeSelf());
    }
}

}  // namespace
