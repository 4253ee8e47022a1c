// The values, not only the names, that the game's own flows report: levels after the raise,
// positions in the owned lists, the location in the names, and the shared set's live state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/actions/player_actions.h"
#include "game/production/factory.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "platform/date_time.h"
#include "tests/support/test_game.h"

namespace {

using game::GameData;
using game::PlayerData;
using nlohmann::ordered_json;
using testing_support::ParamsOf;
using testing_support::TestGame;

// The reported events of `name`, each its parameters as [name, kind, value] triples.
std::vector<ordered_json> Sent(TestGame& game, const std::string& name) {
    return ParamsOf(game.RawEvents(), name);
}

// The first `own.size()` parameters of `params`, which must be `own`.
void ExpectOwn(const ordered_json& params, const ordered_json& expected) {
    ASSERT_GE(params.size(), expected.size()) << params.dump();
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(params[i], expected[i]) << i;
}

std::vector<int32_t> Ints(const char* list) {
    return ordered_json::parse(list).get<std::vector<int32_t>>();
}

const ordered_json* ParamIn(const ordered_json& params, const std::string& name) {
    for (const auto& p : params)
        if (p[0] == name) return &p;
    return nullptr;
}

// A factory scene at `location` after the tutorial, with money to spare and `extra` written.
std::unique_ptr<TestGame> Playing(int32_t location,
                                  const std::function<void(platform::SaveStore&)>& extra) {
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("currentLevel", location);
        save.Save("tutorialLevel", int32_t{6});
        save.Save("isActiveFactory", true);
        save.Save("moneyAmount", 1e9);
        extra(save);
    });
    game->Run("step 2");
    game->RawEvents();
    return game;
}

game::Factory& TheFactory(int32_t id) {
    return *GameData::gameData->factories.at(static_cast<size_t>(id));
}

// The number and the position in the location's list, and the size of the list over all
// locations when it holds the factory's index; "n/a" where a list does not hold it.
TEST(EventValuesTest, AFactoryUpgradeReportsItsNumberPositionsAndNewLevel) {
    const struct {
        const char* name;
        int32_t location, factoryID;
        const char *own, *total, *levels;  // the saved lists
        const char *structure, *number, *count, *global;
        int32_t level;
    } cases[] = {
        {"the first factory", 0, 0, "[0]", "[0]", "[4, 0, 0, 0, 0]", "01_Grain Farm", "1", "1", "1",
         5},
        // Location 3's third factory, second here, its index among five over all locations
        // (and second there: the count is the list's size, not the index's place).
        {"a later factory", 3, 2, "[1, 2]", "[0, 17, 1, 3, 16]", "[0, 3, 7, 0, 0]", "04_Glassworks",
         "3", "2", "5", 8},
        {"owned here, its index not counted", 0, 0, "[4, 0]", "[4]", "[0, 0, 0, 0, 0]",
         "01_Grain Farm", "1", "2", "n/a", 1},
        {"not owned", 0, 3, "[0]", "[0]", "[0, 0, 0, 2, 0]", "01_Bakery", "4", "n/a", "n/a", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = Playing(c.location, [&](platform::SaveStore& save) {
            save.Save("ownFactories", Ints(c.own));
            save.Save("totalOwnFactories", Ints(c.total));
            save.Save("factoriesLevels", Ints(c.levels));
        });
        const auto own = Ints(c.own);
        bool owned = std::find(own.begin(), own.end(), c.factoryID) != own.end();
        if (owned) {
            game->Run("tap factory:" + std::to_string(c.factoryID));
            ASSERT_EQ(game->Run("click factoryPanel.factoryUpgradeBtn"), "");
        } else {  // no panel opens on it: the action itself
            ASSERT_EQ(game::actions::RaiseFactory(TheFactory(c.factoryID), 1).levels, 1);
        }
        auto sent = Sent(*game, "structure_upgrade");
        ASSERT_EQ(sent.size(), 1u);
        ExpectOwn(sent[0], {{"structure_name", "text", c.structure},
                            {"structure_number", "text", c.number},
                            {"structure_count", "text", c.count},
                            {"structure_count_global", "text", c.global},
                            {"structure_level", "int32", c.level}});
    }
}

// A manager hired or raised by its video: its new level, 1.2 to the level below it, grouped
// by thousands, and the factory's level as text (the office has none).
TEST(EventValuesTest, AManagerRaiseReportsItsLevelMultiplierAndStructure) {
    const struct {
        const char* name;
        int32_t location;
        const char* open;      // the panel and its manager button
        const char* managers;  // the saved factory managers
        int32_t officeManager;
        const char *structure, *multiplier, *structureLevel;
        int32_t level;
    } cases[] = {
        {"a factory's first manager", 0, "tap factory:0\nclick factoryPanel.hireManagerBtn",
         "[0, 1, 1, 1, 1]", 1, "01_Grain Farm", "1.00", "3", 1},
        {"a later factory's third", 4, "tap factory:1\nclick factoryPanel.managerUpgradeBtn",
         "[1, 2, 1, 1, 1]", 1, "05_Textile Mill", "1.44", "12", 3},
        {"the office's 41st", 5, "tap office\nclick shopPanel.managerUpgradeBtn", "[1, 1, 1, 1, 1]",
         40, "06_Office", "1,469.77", "n/a", 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = Playing(c.location, [&](platform::SaveStore& save) {
            save.Save("ownFactories", std::vector<int32_t>{0, 1});
            save.Save("factoriesLevels", std::vector<int32_t>{3, 12, 0, 0, 0});
            save.Save("managersLevels", Ints(c.managers));
            save.Save("shopManagerLevel", c.officeManager);
        });
        game->Run("ads ready");
        ASSERT_EQ(game->Run(c.open), "");
        ASSERT_EQ(game->Run("step 1\nads reward"), "");
        auto sent = Sent(*game, "manager");
        ASSERT_EQ(sent.size(), 1u);
        ExpectOwn(sent[0], {{"structure_name", "text", c.structure},
                            {"manager_level", "int32", c.level},
                            {"multiplier", "text", c.multiplier},
                            {"structure_level", "text", c.structureLevel}});
    }
}

// Each department names itself and its level after the raise; the trucks count from the two a
// new office has.
TEST(EventValuesTest, EachOfficeUpgradeReportsItsNameAndNewLevel) {
    const struct {
        const char* key;
        const char* button;
        int32_t saved;
        const char* name;
        int32_t level;
    } departments[] = {
        {"wrappingLevel", "wrappingBtn", 3, "wrapping", 4},
        {"shopTrucksAmount", "trucksBtn", 5, "new_truck", 4},
        {"stockLevel", "stockBtn", 7, "stock", 8},
        {"loaderLevel", "loaderBtn", 9, "loaders", 10},
        {"workersLevel", "workersBtn", 11, "workers", 12},
        {"truckEngineLevel", "engineBtn", 13, "truck_engine", 14},
        {"vacuumPackagingLevel", "vacuumBtn", 15, "vacuum", 16},
    };
    auto game = Playing(2, [&](platform::SaveStore& save) {
        save.Save("ownFactories", std::vector<int32_t>{0});
        for (const auto& d : departments) save.Save(d.key, d.saved);
    });
    game->Run("tap office");
    for (const auto& d : departments) {
        SCOPED_TRACE(d.key);
        ASSERT_EQ(game->Run(std::string("click shopPanel.") + d.button), "");
        auto sent = Sent(*game, "office_upgrade");
        ASSERT_EQ(sent.size(), 1u);
        ExpectOwn(sent[0], {{"upgrade_name", "text", d.name}, {"upgrade_level", "int32", d.level}});
    }
}

// Collected plainly: "normal", once, and the reward rounded to whole money.
TEST(EventValuesTest, TheWelcomeBackCollectedPlainlyReportsTheRewardOnce) {
    TestGame game([](platform::SaveStore& save) {
        platform::DateTime start;
        platform::DateTime::FromIso("2026-06-01T12:00:00", start);
        save.Save("exitTime", start.PlusSeconds(-754));
        save.Save("tutorialLevel", int32_t{6});
        save.Save("wrappingLevel", int32_t{3});
    });
    game.Enter();
    game.RawEvents();
    ASSERT_EQ(game.Run("click CollectBtn"), "");
    auto sent = Sent(game, "return_bonus");
    ASSERT_EQ(sent.size(), 1u);
    ExpectOwn(sent[0], {{"result", "text", "normal"},
                        {"multiply", "text", "1"},
                        {"value", "text", "3016"}});  // 754 s × 4 office levels
}

// The shared set describes the location and its phase: the city bar during construction,
// the production bar after it, and the income boost in the earnings.
TEST(EventValuesTest, TheSharedSetFollowsTheLocationItsPhaseAndTheIncomeBoost) {
    const struct {
        const char* name;
        int32_t location, cityLevel, deliveries;
        float produced;
        bool boosted;
        const char* locationName;
        const char* progress;
        int32_t factory;
        const char* balance;   // 1e9 less the factory's price
        const char* earnings;  // the income factor × 5 a package × a load of 1 × the boost
    } cases[] = {
        {"construction", 1, 3, 37, 0, false, "02_Harbor", "37", 0, "999999250", "60"},
        {"production, boosted", 5, 5, 100, 592000, true, "06_Glacier Bay", "25", 1, "974375000",
         "3750000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = Playing(c.location, [&](platform::SaveStore& save) {
            save.Save("cityLevel", c.cityLevel);
            save.Save("deliveriesAmount", c.deliveries);
            save.Save("productionAmount", c.produced);
        });
        if (c.boosted) game->Run("ads ready\nclick moneyUpBtn\nstep 1\nads reward\nevents");
        ASSERT_EQ(game->Run("click factory:0/BuyBtn"), "");
        auto sent = Sent(*game, "structure_create");
        ASSERT_EQ(sent.size(), 1u);
        const ordered_json& params = sent[0];
        EXPECT_EQ((*ParamIn(params, "location_name"))[2], c.locationName);
        EXPECT_EQ((*ParamIn(params, "location_level"))[2], c.location + 1);
        EXPECT_EQ((*ParamIn(params, "progress"))[2], c.progress);
        EXPECT_EQ((*ParamIn(params, "factory"))[2], c.factory);
        EXPECT_EQ((*ParamIn(params, "soft_balance"))[2], c.balance);
        EXPECT_EQ((*ParamIn(params, "earnings"))[2], c.earnings);
    }
}

}  // namespace
