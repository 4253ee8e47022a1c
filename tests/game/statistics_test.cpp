#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/build_paths.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/texts.h"
#include "engine/ui.h"
#include "game/production/factory.h"
#include "game/production/flow_meter.h"
#include "game/production/game_data.h"
#include "game/production/shop.h"
#include "game/production/truck.h"
#include "game/progression/level.h"
#include "game/progression/main_controller.h"
#include "game/progression/player_data.h"
#include "game/ui/statistics_panel.h"
#include "game/ui/upgrade_advice.h"
#include "platform/save_transfer.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::Truck;
using game::TruckType;
using testing_support::FindAll;
using testing_support::FindOne;
using testing_support::TestGame;

// A save the bot left at a stated moment of its play from a new game, loaded with the clock at
// its exit time. Made with `cargotown --headless --bot roi --seed 1 --bot-hours H --data-dir D`
// (H: 2 min, 7 min, 19 min for the middle of location 1, 59 min for location 3), then
// `cargotown --data-dir D --export-save tests/fixtures/saves/NAME.json`.
std::unique_ptr<TestGame> FromSave(const std::string& name) {
    std::ifstream in(std::string(engine::build_paths::SourceDir()) + "/tests/fixtures/saves/" +
                     name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    platform::SaveValues values;
    std::string error;
    EXPECT_TRUE(platform::ParseSaveText(text.str(), values, error)) << name << ": " << error;
    auto exit = nlohmann::json::parse(text.str())["values"]["exitTime"]["value"].get<std::string>();
    auto game = std::make_unique<TestGame>(
        [&](platform::SaveStore& save) {
            for (auto& [key, value] : values) save.Save(key, value);
        },
        engine::build_paths::ContentDir(), exit.substr(0, 19));
    game->Run("step 2");
    if (game->Dump()["gameGUI"]["shown"]["WelcomePanel"]) game->Run("click CollectBtn");
    return game;
}

// What really moved in a stretch of play, counted from the trucks `dump` lists: a truck that
// stops unloading has arrived with its load.
struct Counted {
    std::map<int, double> factories;  // packages unloaded at the office, by factory slot
    double delivered = 0;             // packages unloaded at the city
    double money = 0;                 // the balance's rise
};

Counted Play(TestGame& game, double seconds) {
    Counted counted;
    double moneyBefore = game.Dump()["playerData"]["moneyAmount"];
    std::map<const Truck*, float> unloading;  // the trucks unloading after the last step
    auto* controller = FindOne<game::MainController>(game.engine());
    auto steps = static_cast<int>(seconds / game.engine().stepLength + 0.5);
    for (int i = 0; i < steps; ++i) {
        game.Run("step 1");
        std::map<const Truck*, float> now;
        for (Truck* truck : FindAll<Truck>(controller->currentLevel->node())) {
            if (truck->IsUnloading()) {
                now[truck] = truck->Capacity();
                continue;
            }
            auto was = unloading.find(truck);
            if (was == unloading.end()) continue;
            if (truck->type() == TruckType::factory)
                counted.factories[truck->factory->factoryID] += was->second;
            else if (truck->type() == TruckType::shop)
                counted.delivered += was->second;
        }
        unloading = std::move(now);
    }
    counted.money = game.Dump()["playerData"]["moneyAmount"].get<double>() - moneyBefore;
    return counted;
}

}  // namespace

namespace {

// The number a row shows after its name: grouped digits, or a price with its suffix.
double ShownNumber(const std::string& text) {
    std::string number;
    for (char c : text.substr(text.find(": ") + 2))
        if (c == ' ')
            break;
        else if (c != ',' && c != '$')
            number += c;
    static const std::map<char, double> kSuffix = {{'k', 1e3}, {'m', 1e6}, {'b', 1e9}, {'t', 1e12}};
    double scale = 1;
    if (!number.empty() && kSuffix.count(number.back())) {
        scale = kSuffix.at(number.back());
        number.pop_back();
    }
    return std::strtod(number.c_str(), nullptr) * scale;
}

void ExpectWithin(double shown, double counted, const std::string& row) {
    // A tenth as the view's rule, and the half of the last digit a slow row shows.
    EXPECT_NEAR(shown, counted, std::max(0.1 * counted, 0.051)) << row;
}

struct View {
    std::vector<std::string> rows;  // the shown rows' texts
    int highlighted = -1;
    std::string advice;
    std::string price;  // of what the advice names
};

View Look(TestGame& game) {
    auto* stats = FindOne<game::StatisticsPanel>(game.engine());
    stats->Refresh();
    View view;
    for (size_t i = 0; i < stats->rows.size(); ++i) {
        if (!stats->rows[i]->activeSelf()) continue;
        view.rows.push_back(stats->rows[i]->GetComponentInChildren<engine::Label>()->text);
        if (stats->rows[i]->GetComponent<engine::Image>()->color.b < 1)
            view.highlighted = static_cast<int>(i);
    }
    view.advice = stats->advice->text;
    view.price = stats->advicePrice->text;
    return view;
}

// The saves of a new game at 2:00 (the tutorial's office step) and 7:00, and of the middle
// of the second and the fourth location: a minute counted from the trucks against each row.
TEST(StatisticsTest, EachRowIsWhatTheTrucksMovedInTheLastMinuteAndTheNarrowestIsTheirs) {
    for (const char* save :
         {"new-game-2min", "new-game-7min", "mid-location-1", "mid-location-3"}) {
        SCOPED_TRACE(save);
        auto game = FromSave(save);
        EXPECT_EQ(game->Run("click StatisticsBtn"), "");
        game->Run("wait 15");  // trucks on every road
        Counted counted = Play(*game, game::FlowMeter::kWindow);
        View view = Look(*game);
        std::vector<const game::Factory*> feeding;
        for (const game::Factory* f : game::GameData::gameData->factories)
            if (f->isActive && !f->isProduction) feeding.push_back(f);
        ASSERT_EQ(view.rows.size(), feeding.size() + 3);
        double intake = 0;
        int slowest = 0;
        for (size_t i = 0; i < feeding.size(); ++i) {
            double packages = counted.factories[feeding[i]->factoryID];
            EXPECT_EQ(view.rows[i].rfind(feeding[i]->title + ": ", 0), 0u) << view.rows[i];
            ExpectWithin(ShownNumber(view.rows[i]), packages, view.rows[i]);
            if (packages < counted.factories[feeding[static_cast<size_t>(slowest)]->factoryID])
                slowest = static_cast<int>(i);
            intake += packages;
        }
        const size_t office = feeding.size();
        ExpectWithin(ShownNumber(view.rows[office]), intake, view.rows[office]);
        ExpectWithin(ShownNumber(view.rows[office + 1]), counted.delivered, view.rows[office + 1]);
        ExpectWithin(ShownNumber(view.rows[office + 2]), counted.money, view.rows[office + 2]);
        const game::Shop& shop = *game::PlayerData::playerData->shop;
        double load = std::min(shop.truckCapacity, game::PlayerData::playerData->StockCapacity());
        bool officeBehind = counted.delivered + load < 0.9 * intake;
        EXPECT_EQ(view.highlighted, officeBehind ? static_cast<int>(office) + 1 : slowest)
            << view.advice;
        if (game::PlayerData::playerData->tutorialLevel <= 3) {  // only the wrapping is open
            EXPECT_EQ(view.advice.rfind("Buy now: ", 0), std::string::npos) << view.advice;
        }
    }
}

}  // namespace

namespace {

// A farm forty levels up before an office as a new save has it: the office falls behind.
std::unique_ptr<TestGame> BareOffice(int32_t tutorial, double money) {
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("tutorialLevel", tutorial);
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
        save.Save("factoriesLevels", std::vector<int32_t>{40, 0, 0, 0, 0});
        save.Save("moneyAmount", money);
    });
    game->Run("step 2\nclick StatisticsBtn\nwait 40");
    return game;
}

int64_t OfficeLevels() {
    return game::PlayerData::playerData->OfficeCounterSum();
}

// What the view advises is a purchase the player can make at once, and it is made through
// the panel the player would open; nothing during the tutorial's office step but the wrapping.
TEST(StatisticsTest, TheAdviceNamesOnlyWhatCanBeBoughtNowAndBuyingItWorks) {
    const std::map<std::string, std::string> kButtons = {
        {"Office trucks", "shopPanel.trucksBtn"},
        {"Office loaders", "shopPanel.loaderBtn"},
        {"Office workers", "shopPanel.workersBtn"},
        {"Office truck engine", "shopPanel.engineBtn"},
        {"Office vacuum packing", "shopPanel.vacuumBtn"}};
    {
        auto game = BareOffice(3, 1e6);
        View view = Look(*game);
        EXPECT_EQ(view.highlighted, 2);  // the deliveries
        EXPECT_EQ(view.advice, "Departments open after the tutorial");
    }
    {
        auto game = BareOffice(6, 0);
        game::PlayerData::playerData->moneyAmount = 0;  // what the deliveries paid, spent
        std::string advice = Look(*game).advice;
        EXPECT_EQ(advice.rfind("Save up: Office ", 0), 0u) << advice;
    }
    auto game = BareOffice(6, 1e6);
    View view = Look(*game);
    ASSERT_EQ(view.advice.rfind("Buy now: ", 0), 0u) << view.advice;
    std::string what = view.advice.substr(9);
    ASSERT_TRUE(kButtons.count(what)) << view.advice;
    int64_t before = OfficeLevels();
    double money = game::PlayerData::playerData->moneyAmount;
    game->Run("back\ntap office\nstep 2");
    EXPECT_EQ(game->Run("click " + kButtons.at(what)), "");
    EXPECT_EQ(OfficeLevels(), before + 1) << view.advice;
    double paid = money - game::PlayerData::playerData->moneyAmount;  // a few steps of pay aside
    EXPECT_NEAR(paid, ShownNumber(": " + view.price), 0.01 * paid + 20) << view.price;
}

TEST(StatisticsTest, ASlowFactoryIsAdvisedUpToItsTopLevel) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0, 1});
        save.Save("isActiveFactory", true);
        save.Save("factoriesLevels", std::vector<int32_t>{10, 0, 0, 0, 0});
        save.Save("loaderLevel", int32_t{100});
        save.Save("vacuumPackagingLevel", int32_t{20});
        save.Save("shopTrucksAmount", int32_t{6});
        save.Save("moneyAmount", 1e6);
    });
    game.Run("step 2\nclick StatisticsBtn\nwait 90");
    View view = Look(game);
    const game::Factory& dairy = *game::GameData::gameData->factories[1];
    EXPECT_EQ(view.highlighted, 1);
    EXPECT_EQ(view.advice, "Buy now: Upgrade " + dairy.title);
    EXPECT_EQ(view.price.rfind("$", 0), 0u) << view.price;
    game.Run("back\ntap factory:1\nstep 2");
    EXPECT_EQ(game.Run("click factoryPanel.factoryUpgradeBtn"), "");
    EXPECT_EQ(game::PlayerData::playerData->FactoryLevel(1), 1);

    // At its cap, or where its price is past single precision, the advice stops naming the
    // upgrade, whatever the money.
    for (int32_t level : {dairy.maxLevel, 300}) {
        game.RelaunchWith([&](platform::SaveStore& save) {
            save.Save("factoriesLevels", std::vector<int32_t>{10, level, 0, 0, 0});
        });
        const game::Factory& capped = *game::GameData::gameData->factories[1];
        ASSERT_EQ(game::PlayerData::playerData->FactoryLevel(1), level);
        game::Advice advice =
            game::FactoryAdvice(capped, *game::PlayerData::playerData, 1, engine::Texts{});
        EXPECT_EQ(advice.text, capped.title + " is at its top level") << level;
        EXPECT_EQ(advice.price, "") << level;
    }
}

}  // namespace
