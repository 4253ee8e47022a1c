// What a player can do twice, checked the second time: prestige, a location played again after
// it, a second video of the same kind, and the same purchase again after a relaunch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/progression/upgrade_prices.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::GameData;
using game::MainController;
using game::PlayerData;
using testing_support::FindOne;
using testing_support::ParamsOf;
using testing_support::TestGame;

// Relaunches at the end of `location`, its city built and its goal met, and pays the delivery
// that completes it.
void FinishLocation(TestGame& game, int32_t location) {
    GameData& data = *GameData::gameData;
    game.RelaunchWith([&](platform::SaveStore& save) {
        save.Save("currentLevel", location);
        save.Save("isActiveFactory", true);
        save.Save("cityLevel", static_cast<int32_t>(data.cityDeliveriesLevels.size()));
        save.Save("deliveriesAmount", data.cityDeliveriesLevels.back());
        save.Save("productionAmount", data.ProductionGoal(location));
    });
    FindOne<MainController>(game.engine())->SuccessfulDelivery(nullptr, 5);
}

// Prestige taken twice keeps its factor at 3; location 0 played again after it skips the
// tutorial, counts its factories on top of every earlier one and pays three times, and leads on
// to location 1, not to prestige.
TEST(RepeatTest, ASecondPrestigeAndASecondPassThroughTheFirstLocation) {
    const std::vector<int32_t> firstRun = {0, 1, 5, 6, 10, 15, 20, 25};  // factory indices
    TestGame game([&](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("totalOwnFactories", firstRun);
    });
    game.Enter();
    FinishLocation(game, 5);
    game.Events();
    ASSERT_EQ(game.Run("click PrestigeBtn\nwait 1"), "");
    PlayerData* player = PlayerData::playerData;
    EXPECT_EQ(player->prestige, 3);
    auto reset = ParamsOf(game.Events(), "reset_upgrade");
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0]["location_name"], "01");
    EXPECT_EQ(reset[0]["soft_balance"], "100");

    // Location 0 again.
    ASSERT_EQ(game.Run("tap marker\nstep 2"), "");
    EXPECT_EQ(game.Dump()["mainController"]["currentLevel"], "Level0");
    EXPECT_FALSE(game.Dump()["mainController"]["widgets"]["tutorialSteps.0"]["shown"]);
    ASSERT_EQ(game.Run("click CollectBtn"), "");  // the second since leaving location 5
    game.Events();
    ASSERT_EQ(game.Run("click factory:0/BuyBtn"), "");
    player = PlayerData::playerData;
    EXPECT_EQ(player->tutorialLevel, 7);
    auto events = game.Events();
    EXPECT_TRUE(ParamsOf(events, "tutorial").empty());
    EXPECT_EQ(player->ownFactories, std::vector<int32_t>{0});
    EXPECT_EQ(player->totalOwnFactories.size(), firstRun.size() + 1);
    auto created = ParamsOf(events, "structure_create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["structure_count"], 1);
    EXPECT_EQ(created[0]["structure_count_global"], 9);
    EXPECT_EQ(created[0]["soft_balance"], "51");  // 100, a second away, less the price of 50
    EXPECT_EQ(created[0]["earnings"], "15");      // 5 a package × prestige 3

    FinishLocation(game, 0);
    auto shown = game.Dump()["gameGUI"]["shown"];
    EXPECT_TRUE(shown["LevelCompletePanel"]);
    EXPECT_FALSE(shown["PrestigePanel"]);
    ASSERT_EQ(game.Run("click NextLevelBtn\nstep 1"), "");
    EXPECT_EQ(PlayerData::playerData->currentLevel, 1);
    EXPECT_EQ(PlayerData::playerData->prestige, 3);

    // The last location again, and prestige a second time.
    game.Run("tap marker\nstep 2");
    FinishLocation(game, 5);
    game.Events();
    ASSERT_EQ(game.Run("click PrestigeBtn\nstep 1"), "");
    player = PlayerData::playerData;
    EXPECT_EQ(player->prestige, 3);
    EXPECT_EQ(player->currentLevel, 0);
    EXPECT_EQ(player->totalOwnFactories.size(), firstRun.size() + 1);
    auto prestige = ParamsOf(game.Events(), "prestige_mode");
    ASSERT_EQ(prestige.size(), 1u);
    EXPECT_EQ(prestige[0]["Location"], 5);
    EXPECT_EQ(game.session().save().Get<int32_t>("prestige", 0), 3);
    EXPECT_EQ(game.session().save().Get<int32_t>("currentLevel", -1), 0);
}

// The rewarded video of a placement, watched to the end; an interstitial that came due
// meanwhile is closed first.
void WatchVideo(TestGame& game, const std::string& start) {
    if (game.Dump()["ads"]["card"]["type"] == "interstitial") game.Run("ads close");
    ASSERT_EQ(game.Run("ads ready"), "");
    ASSERT_EQ(game.Run(start), "");
    ASSERT_EQ(game.Run("step 1\nads reward"), "");
}

// A second video of a kind names the counter its first one raised and pays again, on top of
// the first: a longer speed boost, a higher income boost, the next manager level.
TEST(RepeatTest, ASecondVideoOfAKindNamesTheRaisedCounterAndPaysAgain) {
    const struct {
        const char* name;
        const char* start;
        const char* between;  // what lets the same video be offered again
        const char* first;
        const char* second;
        std::function<void(TestGame&)> check;  // after the second
    } cases[] = {
        {"speed boost", "click speedUpBtn", "wait 181", "speed_up_0", "speed_up_1",
         [](TestGame& g) {
             EXPECT_EQ(g.Dump()["gameData"]["speedUpTimer"], 300.0);  // two minutes longer
             EXPECT_EQ(GameData::gameData->speedUpAmount, 2);
         }},
        {"income boost", "click moneyUpBtn", "wait 181", "money_up_0", "money_up_1",
         [](TestGame&) { EXPECT_EQ(GameData::gameData->moneyUp, 3); }},
        {"office manager", "tap office\nclick shopPanel.managerUpgradeBtn", "click CloseShopBtn",
         "upgrade_shop_manager_1", "upgrade_shop_manager_2",
         [](TestGame& g) {
             EXPECT_EQ(PlayerData::playerData->shopManagerLevel, 3);
             EXPECT_EQ(g.session().save().Get<int32_t>("shopManagerLevel", 0), 3);
         }},
        {"factory manager up to its cap", "tap factory:2\nclick factoryPanel.managerUpgradeBtn",
         "click CloseFactoryBtn", "upgrade_manager_2", "upgrade_manager_2",
         [](TestGame& g) {
             EXPECT_EQ(PlayerData::playerData->managersLevels[2], 3);
             g.Run("tap factory:2");
             auto w = g.Dump()["gameGUI"]["widgets"];
             EXPECT_FALSE(w["factoryPanel.managerUpgradeBtn"]["shown"]);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game([](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{6});
            save.Save("isActiveFactory", true);
            save.Save("ownFactories", std::vector<int32_t>{2});
            save.Save("moneyAmount", 1000.0);
        });
        game.Run("step 2");
        game.Events();
        WatchVideo(game, c.start);
        ASSERT_EQ(game.Run(c.between), "");
        WatchVideo(game, c.start);
        std::vector<std::string> watched;
        for (auto& e : ParamsOf(game.Events(), "video_ads_watch"))
            if (e["ad_type"] == "rewarded") watched.push_back(e["placement"]);
        EXPECT_EQ(watched, (std::vector<std::string>{c.first, c.second}));
        c.check(game);
    }
}

// The same upgrade bought again after a relaunch costs the next level's price and reports the
// next level; a factory bought before the relaunch cannot be bought again.
TEST(RepeatTest, TheSamePurchaseAgainAfterARelaunch) {
    const struct {
        const char* name;
        const char* buy;
        const char* event;
        const char* levelParam;
        std::function<int32_t()> level;
        std::function<double(int32_t)> price;  // of the level above `level`
        int32_t saved;
        int32_t reported;  // in the first event
    } cases[] = {
        {"factory level", "tap factory:0\nclick factoryPanel.factoryUpgradeBtn",
         "structure_upgrade", "structure_level",
         [] { return PlayerData::playerData->FactoryLevel(0); },
         [](int32_t level) {
             return game::FactoryUpgradePrice(GameData::gameData->factories[0]->basicUpgradePrice,
                                              level, 1);
         },
         4, 5},
        {"office trucks", "tap office\nclick shopPanel.trucksBtn", "office_upgrade",
         "upgrade_level", [] { return PlayerData::playerData->shopTrucksAmount; },
         [](int32_t level) { return game::DepartmentPrice(game::Department::trucks, level, 1); }, 3,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game([&](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{6});
            save.Save("isActiveFactory", true);
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("factoriesLevels", std::vector<int32_t>{c.saved, 0, 0, 0, 0});
            save.Save("shopTrucksAmount", c.saved);
            save.Save("moneyAmount", 1e6);
        });
        for (int time = 0; time < 2; ++time) {
            SCOPED_TRACE(time == 0 ? "first" : "after the relaunch");
            game.Run("step 2");
            game.Run("click CollectBtn");  // the welcome-back popup, if any
            game.Events();
            int32_t level = c.level();
            EXPECT_EQ(level, c.saved + time);
            double money = PlayerData::playerData->moneyAmount;
            ASSERT_EQ(game.Run(c.buy), "");
            EXPECT_EQ(c.level(), level + 1);
            EXPECT_DOUBLE_EQ(money - PlayerData::playerData->moneyAmount, c.price(level));
            auto sent = ParamsOf(game.Events(), c.event);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0][c.levelParam], c.reported + time);
            game.Run("restart");
        }
        game.Run("step 2");
        EXPECT_EQ(c.level(), c.saved + 2);
    }

    TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("isActiveFactory", true);
        save.Save("moneyAmount", 1e6);
    });
    game.Run("step 2");
    ASSERT_EQ(game.Run("click factory:1/BuyBtn"), "");
    game.Run("restart\nstep 2\nclick CollectBtn");
    game.Events();
    double money = PlayerData::playerData->moneyAmount;
    EXPECT_NE(game.Run("click factory:1/BuyBtn"), "");  // refused: no sign over it
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money);
    EXPECT_EQ(PlayerData::playerData->ownFactories, std::vector<int32_t>{1});
    EXPECT_TRUE(ParamsOf(game.Events(), "structure_create").empty());
}

}  // namespace
