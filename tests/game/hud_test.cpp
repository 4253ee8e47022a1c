/*
 * Checks the HUD's texts, bar fills and colours against the player state behind them. Most tests
 * start a game from a small save, look up the live GameGUI, and compare its widgets with values
 * worked out from PlayerData and GameData. Both are reached through global pointers, so a test can
 * write a field directly and then call the matching GUI setter to redraw. The last test writes no
 * state: it drives a new game through taps and clicks and follows the tutorial level and the
 * balance.
 */
#include <gtest/gtest.h>

#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/progression/upgrade_prices.h"
#include "game/ui/game_gui.h"
#include "platform/number_format.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::GameGUI;
using game::PlayerData;
using testing_support::FindOne;
using testing_support::TestGame;

std::unique_ptr<TestGame> InLocation(const std::function<void(platform::SaveStore&)>& extra) {
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("isActiveFactory", true);
        // Runs after the two defaults, so a test can overwrite either of them as well as add its
        // own keys.
        extra(save);
    });
    game->Run("step 2");
    return game;
}

TEST(HudTest, TheStockBarTurnsYellowAbove80AndRedAbove95Percent) {
    auto game = InLocation([](platform::SaveStore&) {});
    auto* gui = FindOne<GameGUI>(game->engine());
    PlayerData& player = *PlayerData::playerData;
    const float capacity = player.StockCapacity();  // 10 at stock level 0
    // Both limits are exclusive: a share of exactly 0.8 is still green and exactly 0.95 still
    // yellow.
    const struct {
        float share;
        engine::Color color;
        float fill;
    } cases[] = {{0.5f, gui->green, 0.5f},    {0.8f, gui->green, 0.8f}, {0.81f, gui->yellow, 0.81f},
                 {0.95f, gui->yellow, 0.95f}, {0.96f, gui->red, 0.96f}, {1.5f, gui->red, 1}};
    for (const auto& c : cases) {
        // At 1.5 the stock is 15 of 10: the bar stops at a fill of 1, while the text still shows
        // the whole amount.
        player.packagesInStock = c.share * capacity;
        gui->SetPackages();
        SCOPED_TRACE(c.share);
        EXPECT_EQ(gui->packagesProgressBar->color, c.color);
        EXPECT_FLOAT_EQ(gui->packagesProgressBar->fillAmount, c.fill);
        EXPECT_EQ(gui->packagesAmount->text, platform::FormatN(player.packagesInStock, 1));
    }
}

TEST(HudTest, TheCityBarCountsTowardTheLastStageThenReadsMaximum) {
    auto game = InLocation([](platform::SaveStore& save) {
        save.Save("deliveriesAmount", int32_t{37});
        save.Save("cityLevel", int32_t{2});
    });
    auto* gui = FindOne<GameGUI>(game->engine());
    // The goal is the last stage's, not the next one's, although the saved city level is only 2.
    int32_t target = game::GameData::gameData->cityDeliveriesLevels.back();
    EXPECT_EQ(gui->deliveriesAmount->text, "37 / " + std::to_string(target));
    EXPECT_FLOAT_EQ(gui->cityProgressBar->fillAmount, 37.0f / static_cast<float>(target));
    // One marker per stage, the last one at 900.
    auto& steps = *gui->progressSteps;
    ASSERT_EQ(steps.ChildCount(), game::GameData::gameData->cityDeliveriesLevels.size());
    EXPECT_FLOAT_EQ(
        steps.Child(steps.ChildCount() - 1)->GetComponent<engine::Widget>()->anchoredPosition.x,
        900.0f);
    // The level alone decides this: the deliveries are still 37, yet the text reads MAXIMUM and
    // the bar is full.
    PlayerData::playerData->cityLevel = 5;
    gui->SetCityProgress();
    EXPECT_EQ(gui->deliveriesAmount->text, "MAXIMUM");
    EXPECT_EQ(gui->cityProgressBar->fillAmount, 1);
}

TEST(HudTest, TheProductionBarReadsMaxFromItsGoal) {
    auto game = InLocation([](platform::SaveStore& save) {
        save.Save("cityLevel", int32_t{5});
        // The fraction is cut off, not rounded: 12.75 reads "12", where rounding would give 13.
        save.Save("productionAmount", 12.75f);
    });
    auto* gui = FindOne<GameGUI>(game->engine());
    auto* controller = FindOne<game::MainController>(game->engine());
    // Cleared by hand before the refresh, so that the production texts are checked rather than the
    // construction ones.
    controller->isConstruction = false;
    gui->SetCityProgress();
    float goal = game::GameData::gameData->ProductionGoal(0);
    EXPECT_EQ(gui->productionAmountText->text, "12 / " + platform::FormatGeneral(goal));
    // Reaching the goal exactly is enough for "max"; it need not be exceeded.
    PlayerData::playerData->productionAmount = goal;
    gui->SetCityProgress();
    EXPECT_EQ(gui->productionAmountText->text, "max");
    EXPECT_EQ(gui->productionProgressBar->fillAmount, 1);
}

TEST(HudTest, MoneyTextsFollowTheBalanceTheOfficeAndTheBoost) {
    auto game = InLocation([](platform::SaveStore& save) { save.Save("moneyAmount", 1234.5); });
    auto* gui = FindOne<GameGUI>(game->engine());
    EXPECT_EQ(gui->totalMoneyText->text, "$1.23k");
    EXPECT_EQ(gui->deliveryMoneyText->text, "$5/<sprite index=0>");
    EXPECT_EQ(gui->moneyRVamountText->text, "$500");  // 5 × 1 × 2 trucks × 1 × 1 × 50
    // A factor of 3 scales both offers, 5 to 15 and 500 to 1500, the latter shown as $1.50k.
    game::GameData::gameData->moneyUp = 3;
    gui->SetMoney();
    EXPECT_EQ(gui->deliveryMoneyText->text, "$15/<sprite index=0>");
    EXPECT_EQ(gui->moneyRVamountText->text, "$1.50k");
}

// A new player reaches tutorial step 4 by touch alone, each charge as the price rules say.
TEST(HudTest, ANewSavePlaysToTutorialStepFourByTapsAndClicks) {
    TestGame game;
    game.Enter();
    PlayerData& player = *PlayerData::playerData;
    auto* controller = FindOne<game::MainController>(game.engine());
    EXPECT_EQ(game.Run("click factory:0/BuyBtn"), "");
    game::Factory& factory = *game::GameData::gameData->factories[0];
    EXPECT_EQ(player.moneyAmount, 100 - factory.buyPrice);
    EXPECT_EQ(player.tutorialLevel, 1);
    // Bounded, so a delivery that never arrives fails the assertion below instead of looping
    // forever.
    for (int i = 0; i < 120 && player.tutorialLevel == 1; ++i) game.Run("wait 1");
    ASSERT_EQ(player.tutorialLevel, 2);  // the first goods reached the office
    game.Run("tap office");
    // The office opens from step 3 on, and the tap is answered with the reason.
    EXPECT_EQ(game.Dump()["panels"], nlohmann::json::array({"Refusal"}));
    game.Run("wait 2");
    game.Run("tap factory:0");
    ASSERT_EQ(game.Dump()["panels"][0], "FactoryPanel");
    // Read just before the click, so that income earned during the waits does not enter the price
    // check.
    double money = player.moneyAmount;
    EXPECT_EQ(game.Run("click factoryPanel.factoryUpgradeBtn"), "");
    EXPECT_EQ(player.moneyAmount,
              money - game::FactoryUpgradePrice(factory.basicUpgradePrice, 0, 1));
    EXPECT_EQ(player.tutorialLevel, 3);
    EXPECT_EQ(game.Run("click CloseFactoryBtn"), "");
    game.Run("tap factory:0");
    // Step 3 is the office's.
    EXPECT_EQ(game.Dump()["panels"], nlohmann::json::array({"Refusal"}));
    game.Run("wait 2");
    game.Run("tap office");
    ASSERT_EQ(game.Dump()["panels"][0], "ShopPanel");
    money = player.moneyAmount;
    EXPECT_EQ(game.Run("click shopPanel.wrappingBtn"), "");
    EXPECT_EQ(player.moneyAmount, money - 5);
    EXPECT_EQ(player.tutorialLevel, 4);
    EXPECT_EQ(game.Run("click CloseShopBtn"), "");
    EXPECT_TRUE(controller->tutorialSteps[4]->activeSelf());
    // The progress must come back from the save, so it is read through the global pointer again
    // and not through `player`, which was bound before the restart.
    game.Run("restart\nstep 2");
    EXPECT_EQ(PlayerData::playerData->tutorialLevel, 4);
    EXPECT_EQ(PlayerData::playerData->wrappingLevel, 1);
}

}  // namespace
