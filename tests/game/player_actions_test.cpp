#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/production/upgrade_prices.h"
#include "game/progression/main_controller.h"
#include "game/progression/player_actions.h"
#include "game/progression/player_data.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::Department;
using game::PlayerData;
using game::actions::Refusal;
using testing_support::TestGame;

game::Factory& FactoryOf(int32_t id) {
    return *game::GameData::gameData->factories[static_cast<size_t>(id)];
}
PlayerData& Player() {
    return *PlayerData::playerData;
}
double FactoryPrice(int32_t id) {
    game::Factory& f = FactoryOf(id);
    return game::FactoryUpgradePrice(f.basicUpgradePrice, Player().FactoryLevel(id), 1);
}
double OfficePrice(Department d) {
    return game::DepartmentPrice(d, game::DepartmentLevel(Player(), d), 1);
}
void SetMoney(double money) {
    Player().moneyAmount = money;
}
Refusal Refused(const game::actions::Purchase& p) {
    return p.refusal;
}

struct Case {
    const char* name;
    std::function<void()> setup;  // on the running game, past the tutorial, factory 0 owned
    std::function<Refusal()> act;
    Refusal expected;
    bool reports = true;  // its event; a balloon's tap and the video's welcome are told by others
};

// Every action against each of its checks: done, or refused with nothing changed, neither in
// the player's state nor in the save, and nothing reported.
TEST(PlayerActionsTest, EachActionEitherRefusesAndChangesNothingOrAppliesAndReports) {
    using namespace game::actions;
    const Case cases[] = {
        {"factory level, affordable", [] { SetMoney(FactoryPrice(0)); },
         [] { return Refused(RaiseFactory(FactoryOf(0), 1)); }, Refusal::kNone},
        {"factory level, one short", [] { SetMoney(FactoryPrice(0) - 0.5); },
         [] { return Refused(RaiseFactory(FactoryOf(0), 1)); }, Refusal::kMoney},
        {"factory level, at cap",
         [] {
             Player().factoriesLevels[0] = FactoryOf(0).maxLevel;
             SetMoney(1e200);
         },
         [] { return Refused(RaiseFactory(FactoryOf(0), 1)); }, Refusal::kCap},
        {"buy factory, affordable", [] { SetMoney(static_cast<double>(FactoryOf(1).buyPrice)); },
         [] { return BuyFactory(FactoryOf(1)); }, Refusal::kNone},
        {"buy factory, one short",
         [] { SetMoney(static_cast<double>(FactoryOf(1).buyPrice) - 0.5); },
         [] { return BuyFactory(FactoryOf(1)); }, Refusal::kMoney},
        {"buy factory, already owned", [] { SetMoney(1e200); },
         [] { return BuyFactory(FactoryOf(0)); }, Refusal::kPaid},
        {"factory manager", [] {}, [] { return RaiseFactoryManager(FactoryOf(0)); },
         Refusal::kNone},
        {"factory manager, at cap",
         [] { Player().managersLevels[0] = FactoryOf(0).maxManagerLevel; },
         [] { return RaiseFactoryManager(FactoryOf(0)); }, Refusal::kCap},
        {"factory manager, tutorial", [] { Player().tutorialLevel = 3; },
         [] { return RaiseFactoryManager(FactoryOf(0)); }, Refusal::kLocked},
        {"department, affordable", [] { SetMoney(OfficePrice(Department::loader)); },
         [] { return Refused(RaiseDepartment(Department::loader, 1)); }, Refusal::kNone},
        {"department, one short", [] { SetMoney(OfficePrice(Department::loader) - 0.5); },
         [] { return Refused(RaiseDepartment(Department::loader, 1)); }, Refusal::kMoney},
        {"department, at cap",
         [] {
             Player().wrappingLevel = game::kMaxDepartmentLevel;
             SetMoney(1e200);
         },
         [] { return Refused(RaiseDepartment(Department::wrapping, 1)); }, Refusal::kCap},
        {"department, tutorial",
         [] {
             Player().tutorialLevel = 3;
             SetMoney(1e200);
         },
         [] { return Refused(RaiseDepartment(Department::loader, 1)); }, Refusal::kLocked},
        {"office manager", [] {}, [] { return RaiseOfficeManager(); }, Refusal::kNone},
        {"office manager, at cap", [] { Player().shopManagerLevel = game::kShopManagerMaxLevel; },
         [] { return RaiseOfficeManager(); }, Refusal::kCap},
        {"office manager, tutorial", [] { Player().tutorialLevel = 3; },
         [] { return RaiseOfficeManager(); }, Refusal::kLocked},
        {"welcome x1", [] { Player().gameGUI->Welcome(3600); }, [] { return CollectWelcome(1); },
         Refusal::kNone},
        {"welcome x5", [] { Player().gameGUI->Welcome(3600); }, [] { return CollectWelcome(5); },
         Refusal::kNone, false},
        {"welcome x5 after x1",
         [] {
             Player().gameGUI->Welcome(3600);
             CollectWelcome(1);
         },
         [] { return CollectWelcome(5); }, Refusal::kPaid},
        {"welcome x1 after x5",
         [] {
             Player().gameGUI->Welcome(3600);
             CollectWelcome(5);
         },
         [] { return CollectWelcome(1); }, Refusal::kPaid},
        {"balloon offer, none open", [] {}, [] { return PayBalloonOffer(); }, Refusal::kPaid},
        {"coin, none over the house", [] {},
         [] {
             double paid = 0;
             return CatchCoin(0, paid);
         },
         Refusal::kPaid},
        {"balloon", [] {},
         [] {
             double paid = 0;
             return CatchBalloon(paid);
         },
         Refusal::kNone, false},
        {"next location, not complete", [] {}, [] { return TakeNextLocation(); }, Refusal::kLocked},
        {"prestige, not complete", [] {}, [] { return StartPrestige(); }, Refusal::kLocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game([](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{6});
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("isActiveFactory", true);
        });
        game.Run("step 2");
        c.setup();
        Player().Save();
        game.Run("events");
        nlohmann::json before = game.Dump()["playerData"];
        auto saved = game.session().save().All();
        EXPECT_EQ(c.act(), c.expected);
        auto events = game.RawEvents();
        nlohmann::json after = game.Dump()["playerData"];
        if (c.expected == Refusal::kNone) {
            EXPECT_NE(after, before);
            EXPECT_EQ(!events.empty(), c.reports);
            EXPECT_EQ(game.session().save().Get<double>("moneyAmount", -1), Player().moneyAmount);
            continue;
        }
        EXPECT_EQ(after, before);
        EXPECT_TRUE(events.empty()) << events.front().dump();
        EXPECT_EQ(game.session().save().All(), saved);
    }
}

// Under the ad card, after it, or by a second notice of the same video: one popup, one pay.
TEST(PlayerActionsTest, TheWelcomeBackPaysOncePerPopupWhateverIsPressed) {
    TestGame game([](platform::SaveStore& save) {
        platform::DateTime start;
        platform::DateTime::FromIso("2026-06-01T12:00:00", start);
        save.Save("exitTime", start.PlusSeconds(-600));
        save.Save("moneyAmount", 1000.0);
        save.Save("tutorialLevel", int32_t{6});
    });
    game.Enter();
    game::GameGUI& gui = *Player().gameGUI;
    const double reward = gui.returnReward;
    ASSERT_GT(reward, 0);
    game.Run("ads ready\nclick welcome5xBtn\nclick CollectBtn\nback\nads reward\nclick CollectBtn");
    EXPECT_EQ(Player().moneyAmount, 1000 + 5 * reward);
    gui.CollectReward();
    gui.CollectRewardRV();
    EXPECT_EQ(Player().moneyAmount, 1000 + 5 * reward);
    EXPECT_EQ(game.session().save().Get<double>("moneyAmount", 0), 1000 + 5 * reward);
    // The next time away opens a new popup, which pays again.
    game.Run("pause\nclock +600\nresume\nclick CollectBtn");
    EXPECT_GT(Player().moneyAmount, 1000 + 5 * reward);
}

// Where the price leaves single precision the level is out of reach as at the cap: no button,
// no purchase, and no truck promised beyond it.
TEST(PlayerActionsTest, ALevelWhosePriceSinglePrecisionCannotHoldIsOutOfReach) {
    int32_t first = 0, cap = 0;  // the first level whose price is not finite, and the cap
    {
        TestGame probe([](platform::SaveStore& save) { save.Save("isActiveFactory", true); });
        probe.Run("step 2");
        game::Factory& f0 = FactoryOf(0);
        while (std::isfinite(game::FactoryUpgradePrice(f0.basicUpgradePrice, first, 1))) ++first;
        cap = f0.maxLevel;
    }
    ASSERT_LT(first, cap);
    const struct {
        int32_t level;
        bool buyable;
        const char* nextTruck;
    } cases[] = {
        {199, true, "200"},
        {first - 1, true, "max"},  // the last price that can be paid; the 300th level cannot be
        {first, false, "max"},
        {cap, false, "max"},  // at the cap, the 500 threshold is not named
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        TestGame game([&](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{6});
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("factoriesLevels", std::vector<int32_t>{c.level, 0, 0, 0, 0});
            save.Save("isActiveFactory", true);
            save.Save("moneyAmount", game::kMaxMoney);
        });
        game.Run("step 2\ntap factory:0");
        auto widgets = game.Dump()["gameGUI"]["widgets"];
        EXPECT_EQ(widgets["factoryPanel.factoryUpgradeBtn"]["shown"], c.buyable);
        EXPECT_EQ(widgets["factoryPanel.nexCarLevel"]["text"], c.nextTruck);
        auto bought = game::actions::RaiseFactory(FactoryOf(0), 1);
        EXPECT_EQ(bought.refusal, c.buyable ? Refusal::kNone : Refusal::kCap);
        EXPECT_EQ(Player().FactoryLevel(0), c.level + (c.buyable ? 1 : 0));
        EXPECT_TRUE(std::isfinite(Player().moneyAmount));
    }
}

}  // namespace
