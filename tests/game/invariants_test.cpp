#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "apps/cargotown/bot.h"
#include "apps/cargotown/driver.h"
#include "engine/build_paths.h"
#include "engine/engine.h"
#include "game/invariants.h"
#include "game/production/factory.h"
#include "game/production/shop.h"
#include "game/production/truck.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "platform/data_dir.h"
#include "platform/sqlite_save_store.h"
#include "tests/support/finders.h"
#include "tests/support/temp_dir.h"

namespace {

using game::Factory;
using game::GameData;
using game::PlayerData;
using game::Truck;

// A mid-game save: two factories above level 0, each one level short of its next truck, an
// office with six trucks and a bigger stock.
void MidGame(platform::SaveStore& save) {
    save.Save("isActiveFactory", true);
    save.Save("tutorialLevel", int32_t{6});
    save.Save("moneyAmount", 1e6);
    save.Save("ownFactories", std::vector<int32_t>{0, 1});
    save.Save("totalOwnFactories", std::vector<int32_t>{0, 1});
    save.Save("factoriesLevels", std::vector<int32_t>{24, 9, 0, 0, 0});
    save.Save("shopTrucksAmount", int32_t{6});
    save.Save("stockLevel", int32_t{5});
    save.Save("loaderLevel", int32_t{12});
    save.Save("cityLevel", int32_t{2});
}

// The real game from a save, headless, with the invariants checked after every step.
class CheckedGame {
  public:
    CheckedGame() {
        auto store = platform::SqliteSaveStore::Open(dir_.File(platform::kSaveFileName)).store;
        MidGame(*store);
        store.reset();
        driver::Options options;
        options.headless = true;
        options.invariants = true;
        options.dataDir = dir_.path();
        options.contentDir = engine::build_paths::ContentDir();
        options.epoch = "2026-06-01T12:00:00";
        options.seed = 1;
        driver_ = std::make_unique<driver::Driver>(options);
    }
    std::string Run(const std::string& commands) {
        std::istringstream in(commands);
        std::ostringstream out;
        driver_->Run(in, out);
        return out.str();
    }
    engine::Engine& engine() { return driver_->session().engine(); }
    // Enters the location and plays until trucks of both factories and the office are out.
    void PlayUntilBusy() { Run("step 1\ntap marker\nstep 2\nclick CollectBtn\nwait 30"); }
    std::vector<Truck*> Trucks() {
        return testing_support::FindAll<Truck>(engine().scenes.SceneRoot());
    }

  private:
    testing_support::TempDir dir_;
    std::unique_ptr<driver::Driver> driver_;
};

Truck* TruckOf(CheckedGame& game, const Factory* factory, bool office) {
    for (Truck* truck : game.Trucks())
        if (office ? truck->type() == game::TruckType::shop : truck->factory == factory)
            return truck;
    return nullptr;
}

TEST(InvariantsTest, AMidGameSaveHoldsThemWhilePlayingAndAcrossRelaunches) {
    CheckedGame game;
    game.PlayUntilBusy();
    Factory* first = GameData::gameData->factories[0];
    ASSERT_EQ(first->trucksAmount, 2);
    ASSERT_NE(TruckOf(game, first, false), nullptr);
    ASSERT_NE(TruckOf(game, nullptr, true), nullptr);
    // Upgrades that add trucks while others are on the road, two relaunches and a return
    // through the map: every step in between is checked.
    EXPECT_NO_THROW(game.Run(
        "tap factory:0\nclick factoryPanel.factoryUpgradeBtn\nback\ntap factory:1\n"
        "click factoryPanel.factoryUpgradeBtn\nback\ntap office\n"
        "click shopPanel.trucksAmount.upgradeBtn\nback\nwait 60\nrestart\n"
        "step 1\ntap marker\nstep 2\nwait 60\nrestart\nstep 1\ntap marker\nstep 2\nwait 60"));
    EXPECT_EQ(PlayerData::playerData->FactoryLevel(0), 25);
    EXPECT_EQ(PlayerData::playerData->FactoryLevel(1), 10);
    EXPECT_EQ(PlayerData::playerData->shopTrucksAmount, 7);
    EXPECT_EQ(GameData::gameData->factories[0]->trucksAmount, 3);
}

// One rule broken by hand in a busy mid-game location; the next step must stop with the
// rule's name and the object that broke it.
struct Breach {
    const char* what;
    std::function<void(CheckedGame&)> breakIt;
    const char* rule;
    const char* object;
    const char* then = "step 1";  // what runs into the broken rule
};

TEST(InvariantsTest, EachBrokenRuleStopsTheRunNamingTheRuleAndTheObject) {
    const Breach breaches[] = {
        {"a factory truck that never left",
         [](CheckedGame&) { GameData::gameData->factories[1]->availableTrucks += 1; },
         "trucks conserved", "factory 1"},
        {"an office truck lost on the road",
         [](CheckedGame& g) { g.engine().Destroy(TruckOf(g, nullptr, true)->node()); },
         "trucks conserved", "the office"},
        {"a truck nobody owns",
         [](CheckedGame& g) {
             TruckOf(g, GameData::gameData->factories[0], false)->factory = nullptr;
         },
         "trucks conserved", "belongs to no building"},
        {"more stock than the store holds",
         [](CheckedGame&) {
             PlayerData& p = *PlayerData::playerData;
             p.packagesInStock = p.StockCapacity() * 1.01f;
         },
         "stock within its cap", "packagesInStock"},
        {"money turned NaN",
         [](CheckedGame&) {
             PlayerData::playerData->moneyAmount = std::numeric_limits<double>::quiet_NaN();
         },
         "money finite and not negative", "moneyAmount"},
        {"money below zero", [](CheckedGame&) { PlayerData::playerData->moneyAmount = -0.5; },
         "money finite and not negative", "moneyAmount"},
        {"nodes piling up in the scene",
         [](CheckedGame& g) {
             for (int i = 0; i < 700; ++i) g.engine().Instantiate("prefabs/progress_step", nullptr);
         },
         "no node leak", "scene FactoryScene"},
        {"a node left behind in the persistent root, then back to the map",
         [](CheckedGame& g) {
             engine::Engine& e = g.engine();
             e.scenes.PersistentRoot().AddChild(std::make_unique<engine::Node>(e, "Stray"));
             e.scenes.Load("World");
         },
         "no node leak", "persistent root", "step 5"},
    };
    for (const Breach& breach : breaches) {
        SCOPED_TRACE(breach.what);
        CheckedGame game;
        game.PlayUntilBusy();
        ASSERT_NO_THROW(game.Run("step 1"));
        breach.breakIt(game);
        try {
            game.Run(std::string(breach.then) + "\ndump");
            ADD_FAILURE() << "the run went on";
        } catch (const game::InvariantBroken& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(std::string("\"") + breach.rule + "\""), std::string::npos)
                << message;
            EXPECT_NE(message.find(breach.object), std::string::npos) << message;
        }
    }
}

// The bot plays the last location from its start, takes the prestige offer and plays on into
// the first location again, with the invariants checked after each step of the way.
TEST(InvariantsTest, TheLastLocationThroughPrestigeHoldsThem) {
    testing_support::TempDir dir;
    {
        auto store = platform::SqliteSaveStore::Open(dir.File(platform::kSaveFileName)).store;
        store->Save("currentLevel", int32_t{5});
        store->Save("tutorialLevel", int32_t{7});
        store->Save("isActiveFactory", true);
        store->Save("moneyAmount", game::StartingMoney(5));
    }
    driver::Options options;
    options.headless = true;
    options.invariants = true;
    options.dataDir = dir.path();
    options.contentDir = engine::build_paths::ContentDir();
    driver::BotSettings settings;
    settings.hours = 1.2;
    settings.prestige = true;
    driver::BotRun run;
    ASSERT_NO_THROW(run = driver::RunBot(options, settings));
    EXPECT_GE(run.prestigeTime, 0);
    ASSERT_GE(run.locations.size(), 2u);
    EXPECT_EQ(run.locations[0].location, 5);
    EXPECT_EQ(run.locations[1].location, 0);  // the first location again, in prestige
    EXPECT_GT(run.invariantChecks, static_cast<int64_t>(3600 / 0.02));
}

}  // namespace
