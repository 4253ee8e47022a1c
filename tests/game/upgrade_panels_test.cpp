/*
 * Checks upgrade prices, first as bare functions and then through a whole running game in which
 * the factory and office panels are opened and clicked. The panel tests write a save, start a game
 * from it, step it twice and open a panel with a tap command. Results are read from the panel
 * object, from the static PlayerData and GameData pointers, or from a JSON dump of the widgets. A
 * dump is a snapshot, so it has to be taken again after a command. Some tests change player or
 * factory fields directly; the open panel then needs a money change or a SetFactory call before
 * its labels are compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/production/level.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/game_helper.h"
#include "game/progression/player_data.h"
#include "game/progression/upgrade_prices.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "game/ui/shop_param.h"
#include "game/ui/shop_upgrade_panel.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::Department;
using game::PlayerData;
using testing_support::FindOne;
using testing_support::TestGame;

// Factory 0 owned in location 0, past the tutorial, with `extra` written into the save too.
std::unique_ptr<TestGame> Owned(const std::function<void(platform::SaveStore&)>& extra = {}) {
    // The extra writes come last so that they can replace a default: a test that saves
    // tutorialLevel 3 relies on it overriding the 6 written here.
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
        if (extra) extra(save);
    });
    game->Run("step 2");
    return game;
}

// Takes a new dump on each call, so the result reflects the state at that moment. Tests that read
// many widgets keep one dump in a local instead.
nlohmann::json Widget(TestGame& game, const std::string& key) {
    return game.Dump()["gameGUI"]["widgets"][key];
}

TEST(UpgradePricesTest, EachDepartmentGrowsFromItsBaseAndStopsAtItsCap) {
    // Levels here are absolute, and trucks start at 2, not 0. Their exponent is therefore level
    // minus 2: level 10 costs 25 × 2^8 = 25 × 256, and the cap of 52 gives 2^50. The rows at 99
    // and 100, and at 51 and 52, pin both sides of a cap.
    const struct {
        Department department;
        int32_t level;
        double price;  // at price factor 1
        bool atCap;
    } cases[] = {
        {Department::wrapping, 0, 5, false},
        {Department::wrapping, 10, 5 * std::pow(1.25f, 10.0f), false},
        {Department::wrapping, 99, 5 * std::pow(1.25f, 99.0f), false},
        {Department::wrapping, 100, 5 * std::pow(1.25f, 100.0f), true},
        {Department::trucks, 2, 25, false},
        {Department::trucks, 10, 25 * 256, false},
        {Department::trucks, 51, 25 * std::pow(2.0, 49), false},
        {Department::trucks, 52, 25 * std::pow(2.0, 50), true},
        {Department::stock, 0, 10, false},
        {Department::loader, 3, 7.5f * std::pow(1.2f, 3.0f), false},
        {Department::workers, 3, 7.5f * std::pow(1.2f, 3.0f), false},
        {Department::truckEngine, 4, 10 * std::pow(1.3f, 4.0f), false},
        {Department::vacuum, 37, 15 * std::pow(1.25f, 37.0f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << game::RuleOf(c.department).upgradeName << " " << c.level);
        // The comparison is exact, so the expected value must be narrowed to float as the price
        // is. Near 5 × 1.25^100, about 2.45e10, neighbouring floats lie 2048 apart, and an
        // unrounded double would not match.
        EXPECT_EQ(game::DepartmentPrice(c.department, c.level, 1),
                  static_cast<double>(static_cast<float>(c.price)));
        // The price factor is applied after the narrowing and in float, so the order of rounding
        // is part of what is pinned.
        EXPECT_EQ(game::DepartmentPrice(c.department, c.level, 12),
                  static_cast<double>(static_cast<float>(c.price) * 12.0f));
        EXPECT_EQ(game::DepartmentAtCap(c.department, c.level), c.atCap);
    }
    // Progress is measured from the department's starting level: (27 − 2) / (52 − 2) = 0.5 for
    // trucks. Dividing 27 by 52 would give 0.52.
    EXPECT_FLOAT_EQ(game::DepartmentProgress(Department::trucks, 27), 0.5f);
    EXPECT_FLOAT_EQ(game::DepartmentProgress(Department::stock, 100), 1.0f);
    // basicUpgradePrice 100, level 3, price factor 2: 100 × 1.4³ × 2.
    EXPECT_NEAR(game::FactoryUpgradePrice(100, 3, 2), 548.8, 1e-3);
    // At level 0 the growth term is 1, so the base price comes back exactly and no tolerance is
    // needed.
    EXPECT_EQ(game::FactoryUpgradePrice(10, 0, 1), 10.0);
}

TEST(FactoryPanelTest, LabelsReadInTheirFormats) {
    auto game = Owned([](platform::SaveStore& save) {
        save.Save("factoriesLevels", std::vector<int32_t>{7, 0, 0, 0, 0});
        save.Save("managersLevels", std::vector<int32_t>{3, 1, 1, 1, 1});
    });
    game->Run("tap factory:0");
    auto* panel = FindOne<game::FactoryUpgradePanel>(game->engine());
    ASSERT_TRUE(panel->node().ActiveInHierarchy());
    EXPECT_EQ(panel->factoryLevelText->text, "7");
    EXPECT_EQ(panel->managerLevel->text, "Lvl.3");
    // The multiplier is 1.2 per level above the first: 1.2^(3 − 1) = 1.44.
    EXPECT_EQ(panel->managerMultiplier->text, "x1.44");
    EXPECT_EQ(panel->nexCarLevel->text, "10");
    // Level 7 on the way to the next car at level 10 fills 7 / 10 of the bar.
    EXPECT_FLOAT_EQ(panel->progressMask->fillAmount, 0.7f);
    // A capacity of 12.345 reads 12.3 with the gain +1.23.
    game::Factory& factory = *panel->factory;
    // Written straight into the live factory, so the labels stay as they were until SetFactory
    // below draws them again. The gain is a tenth of the capacity, 1.2345, and shows two decimals
    // where the capacity shows one.
    factory.truckCapacity = 12.345f;
    factory.managerMultiplier = 1;
    panel->SetFactory(&factory);
    EXPECT_EQ(panel->capacity->text, "12.3");
    EXPECT_EQ(panel->capacityNew->text, "+1.23");
    EXPECT_EQ(panel->managerMultiplier->text, "x1.00");
    double price = game::FactoryUpgradePrice(factory.basicUpgradePrice, 7, 1);
    EXPECT_EQ(panel->upgragePrice, price);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the digits after the dollar sign are left open.
    EXPECT_EQ(panel->upgradePrice->text.rfind("<sprite index=0> $", 0), 0u);
}

TEST(FactoryPanelTest, MoneyEqualToThePriceBuysAndTheLastLevelHidesTheButton) {
    auto game = Owned([](platform::SaveStore& save) {
        save.Save("factoriesLevels", std::vector<int32_t>{3, 0, 0, 0, 0});
    });
    auto* panel = FindOne<game::FactoryUpgradePanel>(game->engine());
    game::Factory& factory = *game::GameData::gameData->factories[0];
    // Lowers the cap before the panel opens, so that two purchases from level 3 reach it.
    factory.maxLevel = 5;
    game->Run("tap factory:0");
    double price = game::FactoryUpgradePrice(factory.basicUpgradePrice, 3, 1);
    // Money changes refresh the open panel.
    PlayerData::playerData->moneyAmount = std::nextafter(price, 0.0);
    // Adding zero leaves the balance alone and serves as the money change that refreshes the
    // panel.
    PlayerData::playerData->AddMoney(0, false);
    EXPECT_FALSE(Widget(*game, "factoryPanel.factoryUpgradeBtn")["interactable"]);
    PlayerData::playerData->moneyAmount = price;
    PlayerData::playerData->AddMoney(0, false);
    EXPECT_TRUE(Widget(*game, "factoryPanel.factoryUpgradeBtn")["interactable"]);
    // Run returns an empty text when the command succeeds and a message when it is refused, so
    // this also proves that the button could be clicked.
    EXPECT_EQ(game->Run("click factoryPanel.factoryUpgradeBtn"), "");
    // Exactly zero is left only if the amount charged is the same double as the price computed
    // above.
    EXPECT_EQ(PlayerData::playerData->moneyAmount, 0);
    EXPECT_EQ(PlayerData::playerData->factoriesLevels[0], 4);
    // Capacity grows by a tenth per level counted from 0, so level 4 means four factors of 1.1.
    EXPECT_EQ(factory.truckCapacity, factory.basicCapacity * std::pow(1.1f, 4.0f));
    // One level below the last: the upgrade hides the button, the price keeps its text.
    PlayerData::playerData->AddMoney(1e6, false);
    // Taken after the money change and before the last purchase, so it holds the price of going
    // from level 4 to 5.
    std::string lastPrice = panel->upgradePrice->text;
    game->Run("click factoryPanel.factoryUpgradeBtn");
    EXPECT_EQ(PlayerData::playerData->factoriesLevels[0], 5);
    EXPECT_FALSE(Widget(*game, "factoryPanel.factoryUpgradeBtn")["shown"]);
    EXPECT_EQ(panel->upgradePrice->text, lastPrice);
    EXPECT_NE(game->Run("click factoryPanel.factoryUpgradeBtn").find("hidden"), std::string::npos);
    // The level survives a relaunch.
    game->Run("restart\nstep 2");
    // Read through the static pointer again, since panel and factory were looked up before the
    // relaunch.
    EXPECT_EQ(PlayerData::playerData->factoriesLevels[0], 5);
}

TEST(FactoryPanelTest, TheManagerBlockFollowsTheManagerLevel) {
    // The cap comes from a short-lived game that is destroyed when the lambda returns, before the
    // loop builds its own. Games reach their data through static pointers, so two should not be
    // alive together here.
    const int32_t cap = [] {
        auto game = Owned();
        return game::GameData::gameData->factories.at(0)->maxManagerLevel;
    }();
    // With a cap of 1 the row for cap − 1 would be level 0, an unhired manager, and would
    // contradict the first row of the table.
    ASSERT_GE(cap, 2);
    const struct {
        int32_t level;
        bool upgradeShown, hireShown, photoShown;
    } cases[] = {{0, false, true, false},
                 {1, true, false, true},
                 {cap - 1, true, false, true},
                 {cap, false, false, true}};
    for (const auto& c : cases) {
        auto game = Owned([&](platform::SaveStore& save) {
            save.Save("managersLevels", std::vector<int32_t>{c.level, 1, 1, 1, 1});
        });
        game->Run("tap factory:0");
        auto w = game->Dump()["gameGUI"]["widgets"];
        SCOPED_TRACE(c.level);
        EXPECT_EQ(w["factoryPanel.managerUpgradeBtn"]["shown"], c.upgradeShown);
        EXPECT_EQ(w["factoryPanel.hireManagerBtn"]["shown"], c.hireShown);
        EXPECT_EQ(w["factoryPanel.managerPhoto"]["shown"], c.photoShown);
        // The block shows the manager's own level and multiplier, also at level 0 (x1/1.2),
        // and a video, not money, hires one.
        EXPECT_EQ(w["factoryPanel.managerLevel"]["text"], "Lvl." + std::to_string(c.level));
        if (c.level == 0) {
            EXPECT_EQ(w["factoryPanel.managerMultiplier"]["text"], "x0.83");
        }
        if (c.hireShown) {
            EXPECT_EQ(w["factoryPanel.managerHirePrice"]["text"], "FREE");
        }
    }
}

TEST(FactoryPanelTest, TheManagerRisesWithoutChargingAndTheCoverHoldsDuringTheTutorial) {
    auto game = Owned();
    game->Run("tap factory:0");
    auto* panel = FindOne<game::FactoryUpgradePanel>(game->engine());
    // Remembered before the upgrade, which is called directly on the panel, so that the later
    // comparison shows that nothing was charged.
    double money = PlayerData::playerData->moneyAmount;
    panel->UpgradeManager();
    EXPECT_EQ(PlayerData::playerData->managersLevels[0], 2);
    // One rise from level 1 to 2 gives 1.2^1.
    EXPECT_EQ(panel->managerMultiplier->text, "x1.20");
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money);
    EXPECT_FALSE(panel->managerHidePanel->activeSelf());
    PlayerData::playerData->tutorialLevel = 3;
    // Changing tutorialLevel does not redraw anything by itself; setting the same factory again
    // applies the cover.
    panel->SetFactory(panel->factory);
    EXPECT_TRUE(panel->managerHidePanel->activeSelf());
    // While the tutorial runs, money changes leave the open panel alone.
    std::string price = panel->upgradePrice->text;
    // Makes a refresh visible: at level 30 the price would read differently, so an unchanged text
    // proves that the money change below was ignored. Without this line the text would be the same
    // either way.
    PlayerData::playerData->factoriesLevels[0] = 30;
    PlayerData::playerData->AddMoney(5, false);
    EXPECT_EQ(panel->upgradePrice->text, price);
}

TEST(ShopPanelTest, RowsShowPricesEffectsAndTheirTutorialGate) {
    auto game = Owned([](platform::SaveStore& save) { save.Save("tutorialLevel", int32_t{3}); });
    // Enough for every first upgrade, so a disabled button below is due to the tutorial step and
    // not to a lack of money.
    PlayerData::playerData->AddMoney(1e6, false);
    game->Run("tap office");
    auto w = game->Dump()["gameGUI"]["widgets"];
    EXPECT_EQ(w["shopPanel.wrapping.upgradePrice"]["text"], "<sprite index=0> $5");
    EXPECT_EQ(w["shopPanel.trucksAmount.upgradePrice"]["text"], "<sprite index=0> $25");
    EXPECT_EQ(w["shopPanel.stock.gain"]["text"], "10.0");
    EXPECT_EQ(w["shopPanel.stock.upgradePrice"]["text"], "<sprite index=0> $10");
    EXPECT_EQ(w["shopPanel.trucksAmount.gain"]["text"], "2.0");
    // The effect is shown as a gain over the unimproved value: 1.07^0 = 1 reads as +0%. The trucks
    // row shows the number of trucks instead.
    EXPECT_EQ(w["shopPanel.wrapping.gain"]["text"], "+0%");
    EXPECT_TRUE(w["shopPanel.wrappingBtn"]["interactable"]);
    for (const char* key : {"shopPanel.trucksBtn", "shopPanel.stockBtn", "shopPanel.loaderBtn",
                            "shopPanel.workersBtn", "shopPanel.engineBtn", "shopPanel.vacuumBtn"})
        EXPECT_FALSE(w[key]["interactable"]) << key;
    EXPECT_TRUE(w["shopPanel.managerHidePanel"]["shown"]);
    // Buying wrapping ends step 3; from step 4 on every row can be bought.
    game->Run("click shopPanel.wrappingBtn");
    EXPECT_EQ(PlayerData::playerData->tutorialLevel, 4);
    // The money change refreshes the open panel before the new dump; the earlier w is a copy and
    // would still describe step 3.
    PlayerData::playerData->AddMoney(1, false);
    w = game->Dump()["gameGUI"]["widgets"];
    EXPECT_TRUE(w["shopPanel.vacuumBtn"]["interactable"]);
    EXPECT_FALSE(w["shopPanel.managerHidePanel"]["shown"]);
}

TEST(ShopPanelTest, AnUpgradeChargesItsPriceAndItsEffectShowsOneRefreshLater) {
    auto game = Owned([](platform::SaveStore& save) { save.Save("wrappingLevel", int32_t{4}); });
    // Brings the balance to 1000 whatever the game started with, so the charge can be compared
    // exactly.
    PlayerData::playerData->AddMoney(1000 - PlayerData::playerData->moneyAmount, false);
    game->Run("tap office");
    auto* panel = FindOne<game::ShopUpgradePanel>(game->engine());
    double price = game::DepartmentPrice(Department::wrapping, 4, 1);
    EXPECT_EQ(panel->wrappingPrice, price);
    EXPECT_EQ(panel->wrapping->gain->text, "+31%");  // 1.07^4
    game->Run("click shopPanel.wrappingBtn");
    EXPECT_EQ(PlayerData::playerData->moneyAmount, 1000 - price);
    EXPECT_EQ(PlayerData::playerData->wrappingLevel, 5);
    // The purchase has already raised the level and redrawn the price, but the gain still shows
    // the effect of level 4. The money change further down brings it to level 5.
    EXPECT_EQ(panel->wrapping->gain->text, "+31%");
    EXPECT_EQ(
        panel->wrapping->upgradePrice->text,
        "<sprite index=0> " + game::GameHelper::gameHelper->PriceFormat(panel->wrappingPrice));
    PlayerData::playerData->AddMoney(1, false);
    EXPECT_EQ(panel->wrapping->gain->text, "+40%");  // 1.07^5
    // The trucks row reads the level itself: a new truck shows at once.
    game->Run("click shopPanel.trucksBtn");
    EXPECT_EQ(panel->trucksAmount->gain->text, "3.0");
    game->Run("restart\nstep 2");
    EXPECT_EQ(PlayerData::playerData->wrappingLevel, 5);
    EXPECT_EQ(PlayerData::playerData->shopTrucksAmount, 3);
}

TEST(ShopPanelTest, EachDepartmentStopsAtItsCap) {
    // Both departments start one level below their caps of 100 and 52, so a single click finishes
    // each.
    auto game = Owned([](platform::SaveStore& save) {
        save.Save("stockLevel", int32_t{99});
        save.Save("shopTrucksAmount", int32_t{51});
    });
    // Far above both prices, the larger being about 1.4e16 for the last truck. Subtracting them is
    // lost in the rounding of a double this large, so money cannot stop the second click.
    PlayerData::playerData->AddMoney(1e300, false);
    game->Run("tap office");
    EXPECT_TRUE(Widget(*game, "shopPanel.stockBtn")["shown"]);
    EXPECT_EQ(game->Run("click shopPanel.stockBtn"), "");
    auto w = game->Dump()["gameGUI"]["widgets"];
    EXPECT_FALSE(w["shopPanel.stockBtn"]["shown"]);
    EXPECT_EQ(w["shopPanel.stock.progressMask"]["fill"], 1.0);
    // The exact product is about 835,222.7, so the expected text also pins the rounding in the
    // calculation behind it.
    EXPECT_EQ(w["shopPanel.stock.gain"]["text"], "835,223.1");  // 10 × 1.12^100
    EXPECT_EQ(game->Run("click shopPanel.trucksBtn"), "");
    w = game->Dump()["gameGUI"]["widgets"];
    EXPECT_FALSE(w["shopPanel.trucksBtn"]["shown"]);
    EXPECT_EQ(w["shopPanel.trucksAmount.progressMask"]["fill"], 1.0);
    EXPECT_NE(game->Run("click shopPanel.trucksBtn").find("hidden"), std::string::npos);
}

TEST(ShopPanelTest, TheOfficeManagerBlock) {
    // A nullptr means that the text is not checked for that level. Level 50 is the cap, where
    // neither button shows; level 0 is an unhired manager, where only hiring is offered.
    const struct {
        int32_t level;
        const char* levelText;
        const char* multiplier;
        bool upgradeShown, hireShown;
    } cases[] = {{1, "Lvl.1", "x1.00", true, false},
                 {2, "Lvl.2", "x1.20", true, false},
                 {50, "Lvl.50", nullptr, false, false},
                 {0, nullptr, nullptr, false, true}};
    for (const auto& c : cases) {
        auto game =
            Owned([&](platform::SaveStore& save) { save.Save("shopManagerLevel", c.level); });
        game->Run("tap office");
        auto w = game->Dump()["gameGUI"]["widgets"];
        SCOPED_TRACE(c.level);
        if (c.levelText) {
            EXPECT_EQ(w["shopPanel.managerLevel"]["text"], c.levelText);
        }
        if (c.multiplier) {
            EXPECT_EQ(w["shopPanel.managerMultiplier"]["text"], c.multiplier);
        }
        EXPECT_EQ(w["shopPanel.managerUpgradeBtn"]["shown"], c.upgradeShown);
        EXPECT_EQ(w["shopPanel.hireManagerBtn"]["shown"], c.hireShown);
        EXPECT_EQ(w["shopPanel.managerPhoto"]["shown"], c.level != 0);
    }
}

}  // namespace

namespace {

// A started location past the tutorial with factory 0 owned and `money` to spend.
std::unique_ptr<TestGame> PlayingAt(int32_t location, double money,
                                    const std::function<void(platform::SaveStore&)>& extra) {
    // As in Owned, the caller's writes come last and may replace the defaults. The captures are
    // references to the parameters, so the callback is valid only while this function runs.
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("currentLevel", location);
        save.Save("moneyAmount", money);
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
        extra(save);
    });
    game->Run("step 2");
    return game;
}

float LocationPriceFactor(TestGame& game) {
    // Read from the running location rather than listed in the tests, so the game must have
    // started before this is called. The narrowing to float matches the precision in which prices
    // are calculated.
    return static_cast<float>(
        FindOne<game::MainController>(game.engine())->currentLevel->priceMultiplier);
}

// Each department's next level costs its base × its growth per level bought × the location's
// price factor. An upgrade charges exactly that and the level it bought survives a relaunch; the
// last level can still be bought, after which the button is gone for good.
TEST(ShopPanelTest, EachDepartmentChargesItsGrowingPriceUpToItsCap) {
    // States the rules independently of the game's own table. The key names both the save entry
    // and the field in the playerData dump; first is the level at which the base price applies,
    // and last is the cap.
    const struct {
        const char* key;
        const char* button;
        double base, growth;
        int32_t first, last;
    } departments[] = {
        {"wrappingLevel", "wrappingBtn", 5, 1.25, 0, 100},
        {"shopTrucksAmount", "trucksBtn", 25, 2, 2, 52},
        {"stockLevel", "stockBtn", 10, 1.25, 0, 100},
        {"loaderLevel", "loaderBtn", 7.5, 1.2, 0, 100},
        {"workersLevel", "workersBtn", 7.5, 1.2, 0, 100},
        {"truckEngineLevel", "engineBtn", 10, 1.3, 0, 100},
        {"vacuumPackagingLevel", "vacuumBtn", 15, 1.25, 0, 100},
    };
    for (const auto& d : departments) {
        for (int32_t location : {1, 4}) {
            // One level well into the growth and the last one that can be bought: 6 and 99 for
            // wrapping, 8 and 51 for trucks.
            for (int32_t level : {d.first + 6, d.last - 1}) {
                SCOPED_TRACE(testing::Message() << d.key << " " << level << " at " << location);
                // Money for exactly two upgrades at the expected price.
                double expected = d.base * std::pow(d.growth, level - d.first);
                auto game = PlayingAt(location, 0,
                                      [&](platform::SaveStore& save) { save.Save(d.key, level); });
                // The factor is known only once the game runs, which is why the game starts with
                // no money and is funded after this line.
                expected *= LocationPriceFactor(*game);
                PlayerData::playerData->AddMoney(2 * expected, false);
                game->Run("tap office");
                std::string button = std::string("shopPanel.") + d.button;
                ASSERT_EQ(game->Run("click " + button), "");
                // With money for two, one correct charge leaves a ratio of 1. Dividing by the
                // price makes the tolerance relative, so it suits small prices as well as those
                // near 1e16. A price one level off would miss by a fifth or more.
                EXPECT_NEAR(PlayerData::playerData->moneyAmount / expected, 1, 1e-4);
                // The welcome popup is collected first because it takes the taps while open. That
                // may add money, so the balance is compared before the relaunch.
                game->Run("restart\nstep 2\nclick CollectBtn\ntap office");
                EXPECT_EQ(game->Dump()["playerData"][d.key], level + 1);
                // False only for the row that started at last − 1, whose purchase reached the cap.
                EXPECT_EQ(Widget(*game, button)["shown"], level + 1 < d.last);
            }
        }
    }
}

// A factory's next level costs its base price × 1.4 per level × the location's price factor,
// charged by the upgrade, which raises the level for good; the level below the cap is the last.
TEST(FactoryPanelTest, TheUpgradeChargesItsGrowingPriceUpToTheCap) {
    const struct {
        int32_t level;
        bool belowCap;  // the factory's cap is the next level
    } cases[] = {{1, false}, {23, false}, {60, true}};
    for (int32_t location : {0, 3}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << location);
            auto game = PlayingAt(location, 0, [&](platform::SaveStore& save) {
                save.Save("factoriesLevels", std::vector<int32_t>{c.level});
            });
            game::Factory& factory = *game::GameData::gameData->factories[0];
            // Set on the live factory before the panel opens, so the purchase from 60 to 61 is the
            // last one.
            if (c.belowCap) factory.maxLevel = c.level + 1;
            // The exponent is the current level itself: at level 1 the next one already costs 1.4
            // times the base price.
            double expected =
                factory.basicUpgradePrice * std::pow(1.4, c.level) * LocationPriceFactor(*game);
            PlayerData::playerData->AddMoney(2 * expected, false);
            game->Run("tap factory:0");
            ASSERT_EQ(game->Run("click factoryPanel.factoryUpgradeBtn"), "");
            // Half of the money is left after one correct charge, so the ratio is again 1.
            EXPECT_NEAR(PlayerData::playerData->moneyAmount / expected, 1, 1e-5);
            EXPECT_EQ(Widget(*game, "factoryPanel.factoryUpgradeBtn")["shown"], !c.belowCap);
            game->Run("restart\nstep 2");
            // The level is read from the player data without opening a panel, so no popup has to
            // be closed first.
            EXPECT_EQ(PlayerData::playerData->factoriesLevels[0], c.level + 1);
        }
    }
}

}  // namespace
