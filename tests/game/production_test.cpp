/*
 * Plays a whole game through scripted commands and checks the production chain from end to end:
 * factories load trucks, the trucks bring goods into the stock, and the office sells the stock in
 * paid deliveries. State is read and changed through the GameData and PlayerData singletons, so a
 * TestGame must be running before a test touches them. Saved values are set before the scene loads
 * them, while a field changed later needs the matching refresh call before derived rates follow.
 * Pointers to scene objects are fetched again after a restart. Expected numbers are worked out
 * from the basic values in the content wherever possible, so that new content does not break the
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/shop.h"
#include "game/production/truck.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::Factory;
using game::GameData;
using game::PlayerData;
using game::Truck;
using testing_support::FindAll;
using testing_support::FindOne;
using testing_support::TestGame;

// Seconds of game time in one "step 1" command. Rates are per second, so a truck at speed 10
// covers 10 × 0.02 = 0.2 units a step.
constexpr float kStep = 0.02f;

// Looks the factory up in the singleton on every call, so a call after a relaunch gives the
// factory of the new run and not a stale pointer.
Factory* FirstFactory() {
    return GameData::gameData->factories.front();
}

// Searches only under the current level's node. Trucks of factories and of the office both turn up
// there, so a test that counts one kind has to keep the other idle.
std::vector<Truck*> Trucks(TestGame& game) {
    return FindAll<Truck>(FindOne<game::MainController>(game.engine())->currentLevel->node());
}

TEST(FactoryTest, AFreshFactoryLoadsATruckInOneOverItsProductionSpeed) {
    TestGame game;
    game.Enter();
    game.Run("click factory:0/BuyBtn");
    Factory& factory = *FirstFactory();
    ASSERT_TRUE(factory.isActive);
    // These two checks guard the timing below: it uses the basic production speed, which holds
    // only while neither level nor manager scales the factory.
    EXPECT_EQ(factory.truckCapacity, factory.basicCapacity);
    EXPECT_EQ(factory.managerMultiplier, 1.0f);
    // Count the steps from the dispatch to the departure.
    while (Trucks(game).empty()) game.Run("step 1");
    int steps = 0;
    Truck* truck = Trucks(game).front();
    while (!truck->IsMoving()) {
        game.Run("step 1");
        ++steps;
    }
    double expected = 1.0 / (factory.basicProductionSpeed * kStep);
    EXPECT_GE(steps, std::floor(expected));
    EXPECT_LE(steps, std::ceil(expected) + 1);
}

// The expected 9 fits 3 for the held factory × 2 for the boost × (1 + 0.5) for the tap. Draining
// 0.002 of the tap bonus costs 0.002 × 6 = 0.012 of that, which the tolerance of 0.02 covers.
TEST(FactoryTest, HoldingBoostAndTapMultiplyTheGauge) {
    TestGame game;
    game.Enter();
    game.Run("click factory:0/BuyBtn\nstep 1");
    Factory& factory = *FirstFactory();
    auto gauge = [&] { return engine::DumpComponent(factory)["currentPackage"].get<float>(); };
    float before = gauge();
    game.Run("step 1");
    // One step without bonuses gives the unit for the ratio, so the test does not depend on the
    // speed set in the content. The assertion after it stops a division by zero when no truck is
    // loading.
    float base = gauge() - before;
    ASSERT_GT(base, 0);
    factory.Work();
    GameData::gameData->speedUp = 2;
    GameData::gameData->tapSpeedUp = 0.5f;
    before = gauge();
    game.Run("step 1");
    // The tap bonus drains by 0.002 a step, so allow for one step's drain.
    EXPECT_NEAR((gauge() - before) / base, 9.0f, 0.02f);
}

// The truck count is the number of leading table entries that the level has reached. Level 10
// reaches 0, 5 and 10, which makes 3; level 40 also reaches 20, 30 and 40, which makes 6.
TEST(FactoryTest, TruckCountsFollowTheTableAndAnUpgradeAddsOneTruck) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("factoriesLevels", std::vector<int32_t>{10, 50});
    });
    // A reference, so that the assignments here and at the end change the game's own table. The
    // first one must come before Enter, because the factories work out their counts when the scene
    // starts.
    auto& table = GameData::gameData->factoryNewTruckLevels;
    table = {0, 5, 10, 20, 30, 40, 60, 1000};
    game.Enter();
    Factory& owned = *FirstFactory();
    EXPECT_EQ(owned.trucksAmount, 3);
    int garage = owned.availableTrucks;
    PlayerData::playerData->factoriesLevels[0] = 40;  // 3 trucks become 6
    owned.RefreshFactoryParams();
    EXPECT_EQ(owned.trucksAmount, 6);
    // The count jumps by three, yet a refresh of a factory that already had trucks puts only one
    // more into the garage.
    EXPECT_EQ(owned.availableTrucks, garage + 1);
    EXPECT_EQ(owned.trucksAmountText->text, "6");

    // A bought factory whose count was 0 fills its whole garage.
    Factory& second = *GameData::gameData->factories[1];
    // The save gives this factory level 50, but it is not owned, so the level does not yield
    // trucks until it is bought.
    EXPECT_EQ(second.trucksAmount, 0);
    PlayerData::playerData->moneyAmount = 1e9;
    // The line above writes the field directly. A change of zero then passes through AddMoney, so
    // that the game handles the new balance before the click needs an enabled button.
    PlayerData::playerData->AddMoney(0, false);
    game.Run("click factory:1/BuyBtn");
    EXPECT_EQ(second.trucksAmount, 6);
    // Five and not six, since one truck may already have been taken out to load.
    EXPECT_GE(second.availableTrucks, 5);

    // The count stops at the first entry above the level and does not search a table that is out
    // of order: level 7 reaches 0, fails at 8, and the later 5 is not counted, which leaves 1.
    table = {0, 8, 5};
    PlayerData::playerData->factoriesLevels[0] = 7;
    EXPECT_EQ(GameData::gameData->GetTruckAmount(0), 1);
}

// The limit is inclusive: money equal to the price enables the button and one cent less disables
// it. RefreshBuyBtn is called by hand because the money is written directly to the field.
TEST(FactoryTest, TheBuyButtonIsEnabledExactlyWhenMoneyCoversThePrice) {
    TestGame game;
    game.Enter();
    Factory& factory = *GameData::gameData->factories[1];
    PlayerData::playerData->moneyAmount = factory.buyPrice;
    factory.RefreshBuyBtn();
    EXPECT_TRUE(factory.buyBtn->interactable);
    PlayerData::playerData->moneyAmount = factory.buyPrice - 0.01;
    factory.RefreshBuyBtn();
    EXPECT_FALSE(factory.buyBtn->interactable);
    // A refused command is told by its output; a command that works returns an empty string.
    EXPECT_NE(game.Run("click factory:1/BuyBtn").find("not interactable"), std::string::npos);
}

// A truck made from the real template, on a road of our own, in a running factory scene.
class TruckTest : public ::testing::Test {
  protected:
    // Enter has to come first, as the controller and the truck both belong to the running scene.
    void SetUp() override {
        game.Enter();
        controller = FindOne<game::MainController>(game.engine());
        NewTruck();
    }
    // Replaces only the pointer. A truck made earlier is not destroyed here, so a test that calls
    // this again must not count the trucks in the scene.
    void NewTruck() {
        truck = game.engine().Instantiate("prefabs/truck", nullptr)->GetComponent<Truck>();
        truck->mainController = controller;
    }
    // Prepares a trip without starting it: the caller still sets the speeds and then calls Launch
    // with the load. The same road serves for the way out and the way back, and the house may be
    // null for a truck of the factory type.
    void Drive(std::vector<engine::Vec3> points, game::TruckType type, game::House* house) {
        auto road = std::make_shared<std::vector<engine::Vec3>>(points);
        truck->CreateTruck(road, road, controller->shop, house, type);
        truck->shop = controller->shop;
        truck->factory = FirstFactory();  // takes the truck back when it is home
    }
    // Checks the condition before stepping, so it returns 0 if that already holds. After 100000
    // steps, or 2000 seconds of game time, it gives up without failing, and the caller's own
    // expectation has to catch that.
    int StepsUntil(const std::function<bool()>& done) {
        int steps = 0;
        while (!done() && steps < 100000) {
            game.Run("step 1");
            ++steps;
        }
        return steps;
    }
    TestGame game;
    game::MainController* controller = nullptr;
    Truck* truck = nullptr;
};

// Traced with 0.2 units a step: step 1 only moves the target from point 0, where the truck stands,
// to point 1. Steps 2 to 6 cover the 1.0 units to x = 1 and select point 2, and step 7 selects
// point 3.
TEST_F(TruckTest, TheFirstStepOnlyRetargetsAndEveryWaypointCostsAStep) {
    Drive({{0, 0, 0}, {1, 0, 0}, {1.005f, 0, 0}, {1.3f, 0, 0}}, game::TruckType::factory, nullptr);
    truck->speed = 10;  // 0.2 units a step
    truck->Launch(1);
    game.Run("step 1");
    EXPECT_EQ(truck->CurrentPathPoint(), 1);
    EXPECT_EQ(truck->node().WorldPosition().x, 0);
    game.Run("step 5");  // 0.2 a step reaches x = 1 on the fifth
    EXPECT_EQ(truck->CurrentPathPoint(), 2);
    game.Run("step 1");  // 1.005 is within 0.01: snapped past without moving onto it
    EXPECT_EQ(truck->CurrentPathPoint(), 3);
    EXPECT_NEAR(truck->node().WorldPosition().x, 1.005f, 1e-5);
}

// At an unloading speed of 0.5 the unboosted truck needs 1 / 0.5 = 2 seconds, or 100 steps; a
// boost of 2 halves that to 50. The tolerance is a little over one step.
TEST_F(TruckTest, UnloadingTakesOneOverUnloadingSpeedAndHalfUnderTheSpeedBoost) {
    for (int boost : {1, 2}) {
        NewTruck();
        GameData::gameData->speedUp = boost;
        // The road is only 0.001 long, less than the distance at which a waypoint counts as
        // reached, so the truck starts to unload almost at once and driving hardly adds any steps.
        Drive({{0, 0, 0}, {0, 0, 0.001f}}, game::TruckType::factory, nullptr);
        truck->speed = 1;
        truck->unloadingSpeed = 0.5f;
        truck->Launch(1);
        // The first wait runs to the start of unloading and its count is dropped; only the second
        // wait is timed.
        StepsUntil([&] { return truck->IsUnloading(); });
        int steps = StepsUntil([&] { return !truck->IsUnloading(); });
        EXPECT_NEAR(steps * kStep, 2.0 / boost, kStep * 1.01) << boost;
    }
}

// The payment is price 10 × load 3 × boost 2 = 60.
TEST_F(TruckTest, AnOfficeTruckPaysPriceTimesLoadTimesTheMoneyBoost) {
    game::House* house = controller->cityHouses->Child(0)->Child(0)->GetComponent<game::House>();
    Drive({{0, 0, 0}, {0, 0, 0.001f}}, game::TruckType::shop, house);
    truck->speed = 1;
    truck->unloadingSpeed = 10;
    truck->price = 10;
    GameData::gameData->moneyUp = 2;
    PlayerData& player = *PlayerData::playerData;
    double money = player.moneyAmount;
    int deliveries = player.deliveriesAmount;
    truck->Launch(3);
    // The delivery count serves as the signal that the payment has been made, so the money is read
    // in the same step, before anything else can change it.
    StepsUntil([&] { return player.deliveriesAmount > deliveries; });
    EXPECT_EQ(player.moneyAmount - money, 60);
}

// A missing bar must stop neither the unloading nor the count: the full 2.5 has to reach
// productionAmount.
TEST_F(TruckTest, AResourcesTruckToAHouseWithoutABarStillReportsItsLoad) {
    game::House* parking = controller->currentLevel->townParking;
    // Kept so that the house gets its bar back at the end, since the scene goes on using that
    // house until the game is torn down.
    game::DeliveryCanvas* bar = parking->deliveryCanvas;
    parking->deliveryCanvas = nullptr;
    Drive({{0, 0, 0}, {0, 0, 0.001f}}, game::TruckType::resources, parking);
    truck->speed = 1;
    truck->unloadingSpeed = 10;
    float before = PlayerData::playerData->productionAmount;
    truck->Launch(2.5f);
    StepsUntil([&] { return PlayerData::playerData->productionAmount > before; });
    EXPECT_FLOAT_EQ(PlayerData::playerData->productionAmount - before, 2.5f);
    parking->deliveryCanvas = bar;
}

// Vacuum level 4 adds 4 × 0.25 = 1 package to the basic 1, and manager level 2 scales only the
// added part by 1.07, giving 2.07. At manager level 1 the factor is 1 and the capacity is 2.
TEST(OfficeTest, ParametersFollowTheDepartmentLevels) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("vacuumPackagingLevel", int32_t{4});
        save.Save("shopManagerLevel", int32_t{2});
    });
    game.Enter();
    game::Shop& shop = *FindOne<game::MainController>(game.engine())->shop;
    EXPECT_FLOAT_EQ(shop.truckCapacity, 1 + 1.07f * 1);
    PlayerData::playerData->shopManagerLevel = 1;
    // The level was changed in the player data only; the office keeps its old rates until this
    // recalculates them.
    shop.RefreshShop();
    EXPECT_FLOAT_EQ(shop.truckCapacity, 2);
    EXPECT_FLOAT_EQ(shop.trucksSpeed, 4);
    int income = FindOne<game::MainController>(game.engine())->currentLevel->incomeMultiplier;
    EXPECT_EQ(shop.price, 5.0 * income);
}

TEST(OfficeTest, NoTruckLeavesUntilTheStockHoldsATruckload) {
    TestGame game([](platform::SaveStore& save) { save.Save("packagesInStock", 0.9f); });
    game.Enter();
    game.Run("wait 5");
    EXPECT_TRUE(Trucks(game).empty());
    PlayerData::playerData->AddPackages(0.1f);
    game.Run("step 1");
    ASSERT_EQ(Trucks(game).size(), 1u);
    game.Run("wait 5");
    EXPECT_NEAR(PlayerData::playerData->packagesInStock, 0.0f, 1e-6);
}

TEST(PlayTest, BuyingTheFirstFactoryStartsTheWholeChain) {
    TestGame game;
    std::string output = game.Run("tap marker\nstep 2\nclick factory:0/BuyBtn\nwait 180");
    // Empty output means that no command was refused, from the tap on the map to the purchase.
    EXPECT_EQ(output, "");
    PlayerData& player = *PlayerData::playerData;
    Factory& factory = *FirstFactory();
    EXPECT_GT(player.deliveriesAmount, 0);
    // Every delivery pays the office's price for one package.
    double price = FindOne<game::MainController>(game.engine())->shop->price;
    // The balance can be worked out exactly because the factory is the only purchase and each
    // office truck carries one package: 100 at the start, less the factory's price, plus one
    // office price per delivery.
    EXPECT_DOUBLE_EQ(player.moneyAmount, 100 - factory.buyPrice + price * player.deliveriesAmount);
    EXPECT_GE(player.cityLevel, 1);
    bool bought = false;
    for (auto& e : game.Events()) bought = bought || e["name"] == "structure_create";
    EXPECT_TRUE(bought);
}

// Buys whatever it can afford every minute, as a patient player would: the factories, one
// more level of each office department, and once the city is built the production factory's
// levels. It first puts away whatever popup came up (a rating prompt, a hint) with the back key.
bool PlayUntilComplete(TestGame& game, int maxMinutes) {
    // Fetched once, because the run below never restarts the game. The loop ends when
    // isActiveFactory turns false, which is what completing the location does, or when the minutes
    // run out.
    auto* controller = FindOne<game::MainController>(game.engine());
    for (int minute = 0; minute < maxMinutes && PlayerData::playerData->isActiveFactory; ++minute) {
        if (game.engine().panels.AnyOpen()) game.Run("back");
        for (Factory* f : GameData::gameData->factories) {
            std::string id = std::to_string(f->factoryID);
            if (!f->isActive && f->buyBtn->interactable)
                game.Run("click factory:" + id + "/BuyBtn");
            // Factory levels are bought only after construction, so that until then the money goes
            // to factories and office departments.
            if (f->isActive && f->isProduction && !controller->isConstruction) {
                game.Run("tap factory:" + id);
                // Clicks until the command returns a message, which happens once the upgrade is
                // refused, for example for lack of money. The empty body is intended.
                while (game.Run("click factoryPanel.factoryUpgradeBtn").empty()) {
                }
                game.Run("back");
            }
        }
        // Each department gets one click a minute and a refusal is ignored. The panel is closed
        // afterwards, so a panel found open in the next minute is a popup from the game.
        game.Run("tap office");
        for (const char* department :
             {"wrapping", "trucks", "stock", "loader", "workers", "engine", "vacuum"})
            game.Run(std::string("click shopPanel.") + department + "Btn");
        game.Run("back");
        game.Run("wait 60");
    }
    // False means that the minutes ran out before the location was completed.
    return !PlayerData::playerData->isActiveFactory;
}

// One test a location, so that the six run side by side.
class SimpleBuyerTest : public ::testing::TestWithParam<int32_t> {};

// Writes the location and its starting money into the save, as if the player had just arrived, and
// allows six hours of game time. No purchase has to succeed; only completion counts.
TEST_P(SimpleBuyerTest, CompletesTheLocationFromItsStartingMoney) {
    const int32_t location = GetParam();
    TestGame game([&](platform::SaveStore& save) {
        save.Save("currentLevel", location);
        save.Save("moneyAmount", game::StartingMoney(location));
    });
    game.Enter();
    auto* controller = FindOne<game::MainController>(game.engine());
    ASSERT_TRUE(PlayUntilComplete(game, 6 * 60)) << "location " << location;
    EXPECT_FALSE(controller->isConstruction);
    EXPECT_GE(PlayerData::playerData->productionAmount,
              GameData::gameData->ProductionGoal(location));
    auto shown = game.Dump()["gameGUI"]["shown"];
    // Locations 0 to 4 end with the level panel and the last one, 5, with the prestige panel.
    EXPECT_EQ(shown[location < 5 ? "LevelCompletePanel" : "PrestigePanel"], true) << location;
}

// The end of the range is exclusive, so the locations are 0 to 5.
INSTANTIATE_TEST_SUITE_P(PlayTest, SimpleBuyerTest, ::testing::Range(0, 6));

}  // namespace

namespace {

// After the final animation the truck at the ramp may still finish and leave, but the factory must
// not call the next one. Since trucks on the road may come home meanwhile, the garage count may
// rise but not fall.
TEST(FactoryTest, AfterTheFinalAnimationALoadingTruckLeavesButNoNewOneComes) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("factoriesLevels", std::vector<int32_t>{50});
        // With this flag in the save the game opens in the factory scene, so a few steps replace
        // the usual Enter.
        save.Save("isActiveFactory", true);
    });
    game.Run("step 3");
    auto* controller = FindOne<game::MainController>(game.engine());
    Factory& factory = *FirstFactory();
    int garage = factory.availableTrucks;
    controller->FinalAnim();
    EXPECT_TRUE(controller->isFinsihed);
    game.Run("wait 10");
    // The waiting truck left; the garage never gave out another one.
    EXPECT_GE(factory.availableTrucks, garage);
    EXPECT_EQ(engine::DumpComponent(factory)["truck"], nullptr);
}

// The truck starts loading for a truckload of 1 with 1.5 in stock. Raising the truckload to 2 puts
// it above the stock, so the gauge must stand still, neither filling nor resetting, until another
// 0.5 makes up the 2.
TEST(OfficeTest, ALargerTruckloadFreezesTheGaugeUntilTheStockHoldsIt) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("packagesInStock", 1.5f);
        save.Save("isActiveFactory", true);
    });
    game.Run("step 2\nwait 1");
    game::Shop& shop = *FindOne<game::MainController>(game.engine())->shop;
    auto gauge = [&] { return engine::DumpComponent(shop)["currentPackage"].get<float>(); };
    float loading = gauge();
    ASSERT_GT(loading, 0);
    PlayerData::playerData->vacuumPackagingLevel = 4;  // a truckload of 2
    shop.RefreshShop();
    game.Run("wait 5");
    // An exact comparison is right here, because a frozen gauge has nothing added to it.
    EXPECT_EQ(gauge(), loading);
    PlayerData::playerData->AddPackages(0.5f);
    game.Run("wait 5");
    EXPECT_NEAR(PlayerData::playerData->packagesInStock, 0.0f, 1e-6);
}

// Vacuum level 37 makes a truckload of 10.25 while stock level 0 holds 10: the truck takes
// what the stock can hold, and the delivery pays for that load.
TEST(OfficeTest, ATruckloadAboveTheStockCapTakesAFullStockAndDeliveriesGoOn) {
    // The truckload is 1 + 37 × 0.25 = 10.25. If the truck waited for that much, a stock capped at
    // 10 could never send it, and deliveries would stop for good.
    TestGame game([](platform::SaveStore& save) {
        save.Save("vacuumPackagingLevel", int32_t{37});
        save.Save("packagesInStock", 10.0f);
        save.Save("isActiveFactory", true);
        save.Save("tutorialLevel", int32_t{6});
    });
    game.Run("step 2");
    game::Shop& shop = *FindOne<game::MainController>(game.engine())->shop;
    ASSERT_FLOAT_EQ(shop.truckCapacity, 10.25f);
    ASSERT_FLOAT_EQ(PlayerData::playerData->StockCapacity(), 10.0f);
    double money = PlayerData::playerData->moneyAmount;
    // Waits second by second for at most ten minutes of game time; the assertion after the loop
    // reports a delivery that never came.
    for (int i = 0; i < 600 && PlayerData::playerData->deliveriesAmount == 0; ++i)
        game.Run("wait 1");
    ASSERT_EQ(PlayerData::playerData->deliveriesAmount, 1);
    EXPECT_DOUBLE_EQ(PlayerData::playerData->moneyAmount - money, shop.price * 10.0);
    // A second full stock shows that the short load left nothing behind that blocks the next
    // truck.
    PlayerData::playerData->AddPackages(10);
    for (int i = 0; i < 600 && PlayerData::playerData->deliveriesAmount == 1; ++i)
        game.Run("wait 1");
    EXPECT_EQ(PlayerData::playerData->deliveriesAmount, 2);
}

}  // namespace

namespace {

// A started location past the tutorial with factory 0 owned; `later` is written into the save
// once the content is loaded, and the game relaunched on it.
std::unique_ptr<TestGame> RelaunchedWith(const std::function<void(platform::SaveStore&)>& later,
                                         int32_t location = 0) {
    // The first launch exists only to load the content. The callback then runs while that game is
    // still there, so it may read limits such as a factory's maximum level before it writes the
    // save.
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("currentLevel", location);
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
    });
    game->Run("step 2");
    game->RelaunchWith(later);
    return game;
}

// Runs until the stock rises and returns the rise: the next truckload a factory delivered.
float NextGoods(TestGame& game) {
    // Compares the stock around each single step, so goods the office took earlier do not distort
    // the rise. The result is the true truckload only if the stock has room for it; 0 means that
    // nothing arrived within 100000 steps.
    PlayerData& player = *PlayerData::playerData;
    for (int step = 0; step < 100000; ++step) {
        float before = player.packagesInStock;
        game.Run("step 1");
        if (player.packagesInStock > before) return player.packagesInStock - before;
    }
    return 0;
}

// Single-precision powers of high levels are close to the exact ones, not equal.
void ExpectClose(double actual, double expected, const char* what) {
    // The tolerance is relative, one part in ten thousand: an expected 200 may be off by 0.02. The
    // expected value must not be zero.
    EXPECT_NEAR(actual / expected, 1, 1e-4) << what << ": " << actual << " for " << expected;
}

// Each value grows by its own rate per factory level and the manager scales all but the speed,
// in a table from the first levels to the caps of the content.
TEST(FactoryTest, LevelAndManagerSetEveryRateAndHoldAcrossARelaunch) {
    constexpr int32_t kCap = -1;  // the content's cap of that factory
    const struct { int32_t level, manager; } cases[] = {{1, 1}, {12, 2}, {37, 0}, {kCap, kCap}};
    for (const auto& c : cases) {
        int32_t level = c.level, manager = c.manager;
        // Captures level and manager by reference, so that the caps looked up here replace the -1
        // markers and the expectations below use the real levels.
        auto game = RelaunchedWith([&](platform::SaveStore& save) {
            const Factory& f = *FirstFactory();
            if (level == kCap) level = f.maxLevel;
            if (manager == kCap) manager = f.maxManagerLevel;
            save.Save("factoriesLevels", std::vector<int32_t>{level});
            save.Save("managersLevels", std::vector<int32_t>{manager});
            save.Save("stockLevel", int32_t{100});  // room for the first truckload
        });
        for (int launch = 0; launch < 2; ++launch) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", manager " << manager
                                            << (launch ? ", relaunched" : ""));
            const Factory& f = *FirstFactory();
            // For level 12 and manager 2 the capacity is the basic one × 1.1^12, about 3.14, and
            // the manager adds a factor of 1.2. Manager level 0 gives 1.2^-1, about 0.83, so it
            // slows the factory down.
            double l = level, m = std::pow(1.2, manager - 1);
            ExpectClose(f.truckCapacity, f.basicCapacity * std::pow(1.1, l), "capacity");
            ExpectClose(f.trucksSpeed, f.basicSpeed * std::pow(1.014, l), "speed");
            ExpectClose(f.productionSpeed, f.basicProductionSpeed * std::pow(1.04, l), "loading");
            ExpectClose(f.unloadingSpeed, f.basicUnloadingSpeed * std::pow(1.04, l), "unloading");
            ExpectClose(f.managerMultiplier, m, "manager");
            EXPECT_EQ(f.managerLevel, manager);
            double load = f.truckCapacity * m;
            // A load that does not fit under the stock's cap would be cut off on arrival, so the
            // rise in stock would say nothing about the truckload.
            if (load < PlayerData::playerData->StockCapacity()) {
                ExpectClose(NextGoods(*game), load, "truckload");
            }
            game->Run("restart\nstep 2");
        }
    }
}

// The office's rates from its department levels, its manager, the location and prestige.
TEST(OfficeTest, DepartmentsManagerAndPrestigeSetTheRatesAndAPaidDelivery) {
    const struct {
        int32_t location, prestige, wrapping, vacuum, loader, workers, engine, manager;
    } cases[] = {
        {0, 1, 3, 5, 7, 9, 11, 3},
        {2, 3, 10, 1, 0, 2, 4, 1},
        {1, 1, 99, 100, 100, 100, 100, 50},  // every department at its cap
        {5, 3, 100, 0, 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        auto game = RelaunchedWith(
            [&](platform::SaveStore& save) {
                save.Save("prestige", c.prestige);
                save.Save("wrappingLevel", c.wrapping);
                save.Save("vacuumPackagingLevel", c.vacuum);
                save.Save("loaderLevel", c.loader);
                save.Save("workersLevel", c.workers);
                save.Save("truckEngineLevel", c.engine);
                save.Save("shopManagerLevel", c.manager);
                save.Save("stockLevel", int32_t{40});
                save.Save("packagesInStock", 0.0f);
            },
            c.location);
        auto* controller = FindOne<game::MainController>(game->engine());
        for (int launch = 0; launch < 2; ++launch) {
            SCOPED_TRACE(testing::Message()
                         << "location " << c.location << ", wrapping " << c.wrapping << ", manager "
                         << c.manager << (launch ? ", relaunched" : ""));
            const game::Shop& shop = *controller->shop;
            // The manager's factor is 1 at level 1. In the first row level 3 gives 1.07² = 1.1449,
            // so vacuum level 5 makes a capacity of 1 + 1.1449 × 5 × 0.25, about 2.43. Truck speed
            // and basic price do not use the factor.
            double a = std::pow(1.07, c.manager - 1);
            double basic = controller->currentLevel->incomeMultiplier * c.prestige * 5.0;
            ExpectClose(shop.truckCapacity, 1 + a * c.vacuum * 0.25, "capacity");
            ExpectClose(shop.productionSpeed, a * (0.3 + c.loader * 0.04), "loading");
            ExpectClose(shop.unloadingSpeed, a * (0.3 + c.workers * 0.04), "unloading");
            ExpectClose(shop.trucksSpeed, 4 + c.engine * 0.2, "speed");
            EXPECT_EQ(shop.basicPrice, basic);
            ExpectClose(shop.price, a * basic * std::pow(1.07, c.wrapping), "price");
            game->Run("restart\nstep 2");
            // The restart replaced the scene, so the old controller must not be used again.
            controller = FindOne<game::MainController>(game->engine());
        }
        // One truckload in stock: its delivery pays the price for each package.
        PlayerData& player = *PlayerData::playerData;
        const game::Shop& shop = *controller->shop;
        player.AddPackages(shop.truckCapacity);
        double money = player.moneyAmount;
        for (int second = 0; second < 600 && player.deliveriesAmount == 0; ++second)
            game->Run("wait 1");
        ASSERT_EQ(player.deliveriesAmount, 1);
        EXPECT_NEAR((player.moneyAmount - money) / (shop.price * shop.truckCapacity), 1, 1e-9);
    }
}

}  // namespace
