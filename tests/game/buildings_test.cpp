/*
 * Checks what the buildings show for their progress or level, and which road the office gives its
 * trucks. The fixture enters the game and takes the controller and the office from the running
 * scene. The tests then write player or scene fields directly, call the method that refreshes the
 * building, and read back which child node is active or which path was stored. Nothing is expected
 * to follow a written field until that method has run.
 */
#include <gtest/gtest.h>

#include "game/location/main_controller.h"
#include "game/production/delivery_canvas.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::PlayerData;
using testing_support::FindOne;
using testing_support::TestGame;

// GoogleTest builds a new fixture for each test, so every test has its own game and changes to the
// player or the scene do not carry over.
class BuildingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.Enter();
        controller = FindOne<game::MainController>(game.engine());
        shop = controller->shop;
    }
    // The parent takes ownership of the node; the pointer returned is only for wiring it up.
    engine::Node* NewNode(engine::Node& parent, const std::string& name) {
        return parent.AddChild(std::make_unique<engine::Node>(game.engine(), name));
    }
    // A house built in code with `stages` visual stages and a progress bar.
    game::House* MakeHouse(int stages) {
        // The node hangs under the current level, so the level owns the house and the test does
        // not free it.
        engine::Node* node = NewNode(controller->currentLevel->node(), "TestHouse");
        auto* house = node->AddComponent<game::House>();
        house->levels = NewNode(*node, "Levels");
        for (int i = 0; i < stages; ++i) NewNode(*house->levels, "Stage" + std::to_string(i));
        house->canvas = NewNode(*node, "Canvas");
        house->progressBar = house->canvas->AddComponent<engine::FillImage>();
        house->pathEntrance = NewNode(*node, "Entrance");
        house->pathExit = NewNode(*node, "Exit");
        NewNode(*house->pathEntrance, "In")->localPosition = {0, 0, 1};
        NewNode(*house->pathExit, "Out")->localPosition = {0, 0, -1};
        return house;
    }
    // Gives the first active stage, or -1 if none is active. It does not notice a second active
    // stage.
    int ShownStage(const game::House& house) {
        for (size_t i = 0; i < house.levels->ChildCount(); ++i)
            if (house.levels->Child(i)->activeSelf()) return static_cast<int>(i);
        return -1;
    }
    game::House* StageHouse(size_t stage) {
        return shop->houses->Child(stage)->Child(0)->GetComponent<game::House>();
    }

    TestGame game;
    game::MainController* controller = nullptr;
    game::Shop* shop = nullptr;
};

TEST_F(BuildingsTest, AHouseShowsTheStageOfItsProgressAndStaysDone) {
    game::House* house = MakeHouse(5);
    house->SetLevel(0);
    EXPECT_FALSE(house->canvas->activeSelf());
    // Five stages leave four steps, so 0.6 * 4 = 2.4: stage 2 is shown and the remaining 0.4 fills
    // the bar.
    house->SetLevel(0.6f);
    EXPECT_EQ(ShownStage(*house), 2);
    EXPECT_NEAR(house->progressBar->fillAmount, 0.4f, 1e-5);
    EXPECT_TRUE(house->canvas->activeSelf());
    house->SetLevel(1);
    EXPECT_EQ(ShownStage(*house), 4);
    EXPECT_TRUE(house->IsDone());
    EXPECT_FALSE(house->canvas->activeSelf());
    // A finished house ignores a lower value and keeps its last stage.
    house->SetLevel(0);
    EXPECT_EQ(ShownStage(*house), 4);
}

TEST_F(BuildingsTest, AHouseGainingOneStagePlaysItsSmoke) {
    // On the four steps 0.3 gives 1.2, stage 1, and 0.8 gives 3.2, stage 3.
    game::House* house = MakeHouse(5);
    house->smoke = house->node().AddComponent<engine::ParticleEmitter>();
    house->SetLevel(0.3f);  // 0 -> 1
    EXPECT_EQ(house->smoke->playCount, 1);
    house->SetLevel(0.8f);  // 1 -> 3 is a jump: no smoke
    EXPECT_EQ(house->smoke->playCount, 1);
}

TEST_F(BuildingsTest, TheOfficeTakesTheUpperRoadOnlyToHousesEastOfTheLineDuringConstruction) {
    PlayerData& player = *PlayerData::playerData;
    auto firstPoint = [](engine::Node* road) { return road->Child(0)->WorldPosition(); };
    struct Case {
        size_t stage;
        float x;
        bool upper;
    };
    // The dividing line lies between these two positions: x = -12 counts as east of it and x = -14
    // does not.
    for (Case c : {Case{1, -12, true}, Case{2, -14, false}}) {
        game::House* house = StageHouse(c.stage);
        engine::Vec3 p = house->node().WorldPosition();
        house->node().SetWorldPosition({c.x, p.y, p.z});
        // The city level selects the target house. It and the position must be set before
        // SetHousePath, which chooses the road from them.
        player.cityLevel = static_cast<int32_t>(c.stage);
        shop->SetHousePath();
        ASSERT_EQ(shop->TargetHouse(), house);
        EXPECT_EQ(house->truckPathForward->front(),
                  firstPoint(c.upper ? shop->pathForwardUp : shop->pathForwardDown));
        EXPECT_EQ(
            house->truckPathBack->back(),
            shop->pathBackUp->Child(shop->pathBackUp->ChildCount() - 1)->WorldPosition() *
                    (c.upper ? 1.f : 0.f) +
                shop->pathBackDown->Child(shop->pathBackDown->ChildCount() - 1)->WorldPosition() *
                    (c.upper ? 0.f : 1.f));
    }
    // A house keeps the roads it was given.
    game::House* first = StageHouse(1);
    // A copy, taken while the house has the upper road from x = -12. At x = -30 a new choice would
    // give the lower road, so equality shows that the path was not chosen again.
    auto stored = first->truckPathForward;
    first->node().SetWorldPosition({-30, 0, 0});
    player.cityLevel = 1;
    shop->SetHousePath();
    EXPECT_EQ(first->truckPathForward, stored);
    // After construction the parking is reached by the lower road.
    controller->isConstruction = false;
    game::House* parking = controller->currentLevel->townParking;
    // Paths already set are kept, so both are cleared to make the office choose again.
    parking->truckPathForward.reset();
    parking->truckPathBack.reset();
    // x = 0 is east of the line, where a house under construction would get the upper road; the
    // lower one is therefore due to the construction being over.
    parking->node().SetWorldPosition({0, 0, 0});
    shop->SetHousePath();
    EXPECT_EQ(parking->truckPathForward->front(), firstPoint(shop->pathForwardDown));
}

TEST_F(BuildingsTest, TheOfficeLooksItsSizeByTheUpgradesBought) {
    PlayerData& player = *PlayerData::playerData;
    auto shownStage = [&] {
        for (size_t i = 0; i < 3; ++i)
            if (shop->shopLevels->Child(i)->activeSelf()) return static_cast<int>(i);
        return -1;
    };
    // The looks change at 25 and at 100 upgrades, tested on both sides: 24 is still stage 0 and 99
    // still stage 1.
    for (auto [bought, stage] :
         std::vector<std::pair<int, int>>{{0, 0}, {24, 0}, {25, 1}, {99, 1}, {100, 2}}) {
        player.wrappingLevel = bought;
        shop->RefreshShop();
        EXPECT_EQ(shownStage(), stage) << bought;
    }
}

TEST_F(BuildingsTest, TheLoadingBarOnlyRisesAndTheUnloadingBarOnlyFalls) {
    game::DeliveryCanvas& bar = *shop->deliveryCanvasOutcome;
    auto shown = [&] { return bar.progressBar->activeSelf(); };
    bar.Refresh();
    bar.SetActive(false, false);
    bar.SetProgress(0.5f, true);
    EXPECT_TRUE(shown());
    // While loading, a value below the current one is ignored, so the bar stays at 0.5.
    bar.SetProgress(0.3f, true);
    EXPECT_EQ(bar.bar->fillAmount, 0.5f);
    bar.SetProgress(1, true);
    bar.SetProgress(0.1f, true);  // a full bar starts again from 0, hidden for that update
    EXPECT_EQ(bar.bar->fillAmount, 0.1f);
    EXPECT_FALSE(shown());
    // The next rise leaves the bar hidden too, whereas the 0.5 given after SetActive(false, false)
    // above showed it.
    bar.SetProgress(0.2f, true);
    EXPECT_FALSE(shown());

    // Hidden first, because the bar is filled to 1 when it goes from hidden to shown for
    // unloading.
    bar.SetActive(false, false);
    bar.SetActive(true, true);  // a hidden bar shown for unloading starts full
    EXPECT_EQ(bar.bar->fillAmount, 1);
    bar.SetProgress(0.7f, false);
    // While unloading the rule is reversed: 0.9 is above 0.7 and is ignored.
    bar.SetProgress(0.9f, false);
    EXPECT_EQ(bar.bar->fillAmount, 0.7f);
    bar.SetProgress(0, false);
    EXPECT_FALSE(shown());
    bar.SetProgress(0.8f, false);  // an emptied bar takes the next value given
    EXPECT_EQ(bar.bar->fillAmount, 0.8f);
}

TEST_F(BuildingsTest, FactoryLevelsPickTheBuildingStageAndManagersScaleTheRates) {
    game::Factory& factory = *game::GameData::gameData->factories[0];
    PlayerData& player = *PlayerData::playerData;
    auto shownStage = [&] {
        for (size_t i = 0; i < factory.levels->ChildCount(); ++i)
            if (factory.levels->Child(i)->activeSelf()) return static_cast<int>(i);
        return -1;
    };
    ASSERT_EQ(factory.levels->ChildCount(), 3u);
    // Level 10 is the first of stage 1, as 9 still shows stage 0. Level 35 shows stage 2, without
    // fixing where that stage begins.
    for (auto [level, stage] : std::vector<std::pair<int, int>>{{9, 0}, {10, 1}, {35, 2}}) {
        player.factoriesLevels[0] = level;
        factory.RefreshFactoryParams();
        EXPECT_EQ(shownStage(), stage) << level;
    }
    player.factoriesLevels[0] = 0;
    // Manager level 1 is the base and each level is a factor of 1.2, so level 3 gives 1.2 * 1.2 =
    // 1.44 and level 0 divides by 1.2.
    for (auto [manager, multiplier] :
         std::vector<std::pair<int, float>>{{0, 1 / 1.2f}, {1, 1}, {2, 1.2f}, {3, 1.44f}}) {
        player.managersLevels[0] = manager;
        factory.RefreshFactoryParams();
        EXPECT_NEAR(factory.managerMultiplier, multiplier, 1e-6) << manager;
    }
}

}  // namespace
