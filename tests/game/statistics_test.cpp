#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/progression/player_data.h"
#include "game/ui/statistics_panel.h"
#include "game/ui/throughput.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::FactoryFlow;
using game::OfficeFlow;
using testing_support::FindOne;
using testing_support::TestGame;

TEST(StatisticsTest, TheNarrowestLinkIsTheOfficeOrTheSlowestFactory) {
    const FactoryFlow farm{"Grain Farm", 2, 0.5f, 1};   // 60/min
    const FactoryFlow dairy{"Dairy", 3, 0.25f, 1.44f};  // 3 × 1.44 × 0.25 × 1.44 × 60 = 93.3/min
    const FactoryFlow orchard{"Orchard", 1, 0.1f, 1};   // 6/min
    const struct {
        std::vector<FactoryFlow> factories;
        OfficeFlow office;
        int narrowest;
        const char* upgrade;
    } cases[] = {
        {{farm, dairy}, {1, 10, 2}, 0, "Upgrade Grain Farm"},  // the office sends 600/min
        {{farm, dairy, orchard}, {1, 10, 2}, 2, "Upgrade Orchard"},
        {{farm, dairy}, {2, 1, 2}, 3, "Office: Loaders"},  // 120/min for 153 coming in
        {{farm}, {5, 1, 0}, 2, "Office: Trucks"},          // no truck sends nothing
        {{}, {1, 1, 2}, -1, ""},
    };
    for (const auto& c : cases) {
        auto rows = game::FlowRows(c.factories, c.office, engine::Texts{});
        ASSERT_EQ(rows.size(), c.factories.size() + 2);
        int narrowest = game::NarrowestRow(rows, c.factories.size());
        EXPECT_EQ(narrowest, c.narrowest) << c.upgrade;
        if (narrowest >= 0) {
            EXPECT_EQ(rows[narrowest].upgrade, c.upgrade);
        }
    }
    EXPECT_NEAR(game::FactoryPerMinute(dairy), 93.312, 1e-3);
    auto rows = game::FlowRows({farm, dairy}, {1, 10, 2}, engine::Texts{});
    EXPECT_EQ(rows[0].text, "Grain Farm: 60/min");
    EXPECT_EQ(rows[2].text, "Office intake: 153/min");  // the sum of the factories
    EXPECT_EQ(rows[3].text, "Office deliveries: 600/min");
}

// Two farms, the second one far behind, and an office far ahead of both.
std::unique_ptr<TestGame> OneSlowFactory() {
    auto game = std::make_unique<TestGame>([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0, 1});
        save.Save("isActiveFactory", true);
        save.Save("factoriesLevels", std::vector<int32_t>{10, 0, 0, 0, 0});
        save.Save("loaderLevel", int32_t{100});
        save.Save("vacuumPackagingLevel", int32_t{20});
        save.Save("shopTrucksAmount", int32_t{6});
    });
    game->Run("step 2");
    return game;
}

TEST(StatisticsTest, TheButtonOpensTheViewNamingTheSlowFactoryAndBackClosesIt) {
    auto game = OneSlowFactory();
    auto* stats = FindOne<game::StatisticsPanel>(game->engine());
    ASSERT_FALSE(stats->node().activeSelf());
    EXPECT_EQ(game->Run("click StatisticsBtn"), "");
    ASSERT_TRUE(stats->node().activeSelf());
    EXPECT_EQ(game->engine().panels.Top(), stats->node().GetComponent<engine::Panel>());
    EXPECT_EQ(stats->advice->text, "Narrowest: Upgrade Dairy");
    auto color = [&](int row) { return stats->rows[row]->GetComponent<engine::Image>()->color; };
    EXPECT_NE(color(1).b, color(0).b);  // the dairy's row stands out
    EXPECT_EQ(color(0).b, color(2).b);
    EXPECT_TRUE(stats->rows[4]->activeSelf());  // two factories, the office twice, the city
    EXPECT_FALSE(stats->rows[5]->activeSelf());
    game->Run("back");
    EXPECT_FALSE(stats->node().activeSelf());
    EXPECT_EQ(game->Dump()["panels"].size(), 0u);
}

TEST(StatisticsTest, AFastFactoryBeforeABareOfficeNamesTheLoaders) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
        save.Save("factoriesLevels", std::vector<int32_t>{40, 0, 0, 0, 0});
    });
    game.Run("step 2\nclick StatisticsBtn");
    auto* stats = FindOne<game::StatisticsPanel>(game.engine());
    EXPECT_EQ(stats->advice->text, "Narrowest: Office: Loaders");
    auto color = [&](int row) { return stats->rows[row]->GetComponent<engine::Image>()->color; };
    EXPECT_NE(color(2).b, color(0).b);  // the deliveries' row, below the farm and the intake
}

TEST(StatisticsTest, AnOpenViewFollowsEachMoneyChange) {
    auto game = OneSlowFactory();
    auto* stats = FindOne<game::StatisticsPanel>(game->engine());
    game->Run("click StatisticsBtn");
    auto* dairy = stats->rows[1]->GetComponentInChildren<engine::Label>();
    std::string before = dairy->text;
    game::GameData::gameData->factories[1]->productionSpeed *= 4;
    game->Run("step 1");
    EXPECT_EQ(dairy->text, before);  // nothing paid yet: the view stands
    game::PlayerData::playerData->AddMoney(1, false);
    game->Run("step 1");
    EXPECT_NE(dairy->text, before);
}

}  // namespace
