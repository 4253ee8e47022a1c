/*
 * Calls the purchase and reward actions on a running game and checks four things after each: the
 * returned refusal, the player's state, the save and the reported events. The helpers reach the
 * game through the global GameData and PlayerData pointers, so they may be used only while a
 * TestGame is alive and its scene has started. Expected sums come from the same price functions
 * the game offers, added up level by level. The later tests cover a reward that must pay once,
 * prices too large for single precision, bulk buying, and the saved buy amount.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "game/actions/player_actions.h"
#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/progression/price_format.h"
#include "game/progression/save_key_table.h"
#include "game/progression/upgrade_prices.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::Department;
using game::PlayerData;
using game::actions::Refusal;
using testing_support::TestGame;

// The id doubles as the index in the factory list. The reference points into the running game and
// must not be kept beyond it.
game::Factory& FactoryOf(int32_t id) {
    return *game::GameData::gameData->factories[static_cast<size_t>(id)];
}
PlayerData& Player() {
    return *PlayerData::playerData;
}
// Prices one step up from the level the player has at the moment of the call, so a setup that
// changes the level has to do so before asking.
double FactoryPrice(int32_t id) {
    game::Factory& f = FactoryOf(id);
    return game::FactoryUpgradePrice(f.basicUpgradePrice, Player().FactoryLevel(id), 1);
}
double OfficePrice(Department d) {
    return game::DepartmentPrice(d, game::DepartmentLevel(Player(), d), 1);
}
// Writes the field in memory only; the save still holds the old amount until something calls Save.
void SetMoney(double money) {
    Player().moneyAmount = money;
}
// Drops the level count and the charge, so that bulk actions fit the same table as those returning
// a plain Refusal.
Refusal Refused(const game::actions::Purchase& p) {
    return p.refusal;
}

// Setup and act are stored as functions because the table is built before any game exists. They
// touch the global player only when the loop calls them, after that row's game has started.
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
             // With 1e200 in hand money cannot be the reason for a refusal, so the answer has to
             // come from the cap. The tutorial and already-owned rows use the same amount to rule
             // out kMoney.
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
        {"welcome x1", [] { Player().gameGUI->Welcome(3600); },
         [] { return Player().gameGUI->Collect(1); }, Refusal::kNone},
        {"welcome x5", [] { Player().gameGUI->Welcome(3600); },
         [] { return Player().gameGUI->Collect(5); }, Refusal::kNone, false},
        {"welcome x5 after x1",
         [] {
             // One popup can be collected once, whichever button comes first. This row and the
             // next try both orders, and the second press has to answer kPaid.
             Player().gameGUI->Welcome(3600);
             Player().gameGUI->Collect(1);
         },
         [] { return Player().gameGUI->Collect(5); }, Refusal::kPaid},
        {"welcome x1 after x5",
         [] {
             Player().gameGUI->Welcome(3600);
             Player().gameGUI->Collect(5);
         },
         [] { return Player().gameGUI->Collect(1); }, Refusal::kPaid},
        {"balloon offer, none open", [] {}, [] { return PayBalloonOffer(); }, Refusal::kPaid},
        {"coin, none over the house", [] {},
         [] {
             // The action reports the sum through a reference, which the table has no use for;
             // only the refusal is passed on.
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
        // A new game for each row, so levels, money or an open popup from one case cannot reach
        // the next.
        TestGame game([](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{6});
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("isActiveFactory", true);
        });
        game.Run("step 2");
        c.setup();
        // The setup wrote to memory only. Saving now makes the save agree with it before the
        // snapshots, and the "events" step then clears what was reported so far, so all that is
        // seen later comes from the action itself.
        Player().Save();
        game.Run("events");
        nlohmann::json before = game.Dump()["playerData"];
        auto saved = game.session().save().All();
        EXPECT_EQ(c.act(), c.expected);
        auto events = game.RawEvents();
        nlohmann::json after = game.Dump()["playerData"];
        if (c.expected == Refusal::kNone) {
            // A done action must change the state, report if its row says so, and leave the new
            // money in the save without a further Save call. The default of -1 cannot equal a real
            // balance.
            EXPECT_NE(after, before);
            EXPECT_EQ(!events.empty(), c.reports);
            EXPECT_EQ(game.session().save().Get<double>("moneyAmount", -1), Player().moneyAmount);
            continue;
        }
        EXPECT_EQ(after, before);
        // The streamed part is evaluated only when the check fails, that is when there is an
        // event; front() on an empty list would be undefined.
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
    // Copied before anything is collected, since the later sums need the amount this popup
    // offered. The check that it is above zero matters too: with a reward of 0, paying twice would
    // look the same as paying once.
    const double reward = gui.returnReward;
    ASSERT_GT(reward, 0);
    // The x5 button starts the video, then the plain collect is pressed under it and back is
    // tried. The reward arrives after that, followed by one more collect. Only the five-fold
    // reward may be added to the 1000.
    game.Run("ads ready\nclick welcome5xBtn\nclick CollectBtn\nback\nads reward\nclick CollectBtn");
    EXPECT_EQ(Player().moneyAmount, 1000 + 5 * reward);
    // Calls both payout methods directly, past the buttons, to show that the guard does not depend
    // on the popup being hidden.
    gui.CollectReward();
    gui.CollectRewardRV();
    EXPECT_EQ(Player().moneyAmount, 1000 + 5 * reward);
    EXPECT_EQ(game.session().save().Get<double>("moneyAmount", 0), 1000 + 5 * reward);
    // The next time away opens a new popup, which pays again.
    game.Run("pause\nclock +600\nresume\nclick CollectBtn");
    // Only a larger sum is asked for, because the second popup's reward is not read here.
    EXPECT_GT(Player().moneyAmount, 1000 + 5 * reward);
}

// Where the price leaves single precision the level is out of reach as at the cap: no button,
// no purchase, and no truck promised beyond it.
TEST(PlayerActionsTest, ALevelWhosePriceSinglePrecisionCannotHoldIsOutOfReach) {
    // The inner block lets the probe game end before the cases start their own. Both numbers are
    // copied out because f0 refers into the probe's game.
    int32_t first = 0, cap = 0;  // the first level whose price is not finite, and the cap
    {
        TestGame probe([](platform::SaveStore& save) { save.Save("isActiveFactory", true); });
        probe.Run("step 2");
        game::Factory& f0 = FactoryOf(0);
        while (std::isfinite(game::FactoryUpgradePrice(f0.basicUpgradePrice, first, 1))) ++first;
        cap = f0.maxLevel;
    }
    // The price limit has to come before the cap, or the rows built from `first` would test the
    // cap instead.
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
            // Money is at its maximum, so a refusal can come only from the level.
            save.Save("moneyAmount", game::kMaxMoney);
        });
        game.Run("step 2\ntap factory:0");
        auto widgets = game.Dump()["gameGUI"]["widgets"];
        EXPECT_EQ(widgets["factoryPanel.factoryUpgradeBtn"]["shown"], c.buyable);
        EXPECT_EQ(widgets["factoryPanel.nexCarLevel"]["text"], c.nextTruck);
        // Calls the action directly even where the button is hidden, so the rule is shown to hold
        // in the action and not just in the panel.
        auto bought = game::actions::RaiseFactory(FactoryOf(0), 1);
        // A price that is not finite is answered with kCap, the same as the real cap, and the
        // level stays where it was.
        EXPECT_EQ(bought.refusal, c.buyable ? Refusal::kNone : Refusal::kCap);
        EXPECT_EQ(Player().FactoryLevel(0), c.level + (c.buyable ? 1 : 0));
        EXPECT_TRUE(std::isfinite(Player().moneyAmount));
    }
}

// x10 and Max: each level charged at its own single-precision price, stopping at the money, at
// the cap and before a price that is not finite; one event per level.
TEST(PlayerActionsTest, BulkBuysChargeTheSumOfSingleLevelsAndStopAtMoneyAndCap) {
    // Max is asked for as the largest int32_t, a wish that no level range can fill, so money, cap
    // or price has to stop it.
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    // In the first row the player is at level 12, wants 10 and holds exactly the prices of levels
    // 12 to 18, so 7 are bought. An `affordable` of 0 means the maximum money instead of a
    // computed sum.
    const struct {
        const char* name;
        bool factory;
        int32_t start, wanted, affordable;  // levels the money pays for, from `start` on
        int32_t bought;                     // -1: up to the last finite price
        int32_t cap = 0;                    // the factory's cap, when not its own
    } cases[] = {
        {"factory x10, money for 7", true, 12, 10, 7, 7},
        {"factory x10, money for 12", true, 12, 10, 12, 10},
        {"factory Max, money for 25", true, 40, kMax, 25, 25},
        {"factory Max, 3 below the cap", true, 40, kMax, 50, 3, 43},
        {"factory Max, up to the last finite price", true, 240, kMax, 0, -1},
        {"wrapping x10, money for 4", false, 30, 10, 4, 4},
        {"wrapping Max, 2 below the cap", false, 98, kMax, 9, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game([&](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{6});
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("isActiveFactory", true);
            save.Save("factoriesLevels", std::vector<int32_t>{c.factory ? c.start : 0, 0, 0, 0, 0});
            save.Save("wrappingLevel", c.factory ? 0 : c.start);
        });
        game.Run("step 2\nevents");
        game::Factory& f0 = FactoryOf(0);
        // Lowers the cap on the live factory; 0 keeps its own. Starting at 40 with a cap of 43,
        // only 3 levels are bought although the money would pay for 50.
        if (c.cap) f0.maxLevel = c.cap;
        // The price of going from `level` to the next one, for whichever of the two kinds the row
        // buys.
        auto price = [&](int32_t level) {
            return c.factory ? game::FactoryUpgradePrice(f0.basicUpgradePrice, level, 1)
                             : game::DepartmentPrice(Department::wrapping, level, 1);
        };
        double money = 0;
        // Ends up at the first level whose price is not finite, counted from the start level. The
        // limit of 400 ends the search for prices that stay finite.
        int32_t finite = c.start;
        while (std::isfinite(price(finite)) && finite < 400) ++finite;
        // For the row without a fixed amount this is the number of levels with a finite price: if
        // the first price out of range were at 290, it would be 290 - 240 = 50.
        int32_t paid = c.affordable > 0 ? c.affordable : finite - c.start;
        for (int32_t l = c.start; l < c.start + paid; ++l) money += price(l);
        SetMoney(c.affordable > 0 ? money : game::kMaxMoney);
        const double before = Player().moneyAmount;
        auto bought = c.factory ? game::actions::RaiseFactory(f0, 1, c.wanted)
                                : game::actions::RaiseDepartment(Department::wrapping, 1, c.wanted);
        int32_t expected = c.bought >= 0 ? c.bought : paid;
        ASSERT_EQ(bought.levels, expected);
        double sum = 0;
        for (int32_t l = c.start; l < c.start + expected; ++l) sum += price(l);
        // Compared exactly, so the action must add up the single prices as this loop does; one
        // price computed for the whole bulk could round differently.
        EXPECT_EQ(bought.charged, sum);
        // A balance after subtraction may be off by rounding, hence the tolerant comparison. Rows
        // that start from kMaxMoney skip it and rely on the charge checked above.
        if (c.affordable > 0) {
            EXPECT_DOUBLE_EQ(before - Player().moneyAmount, sum);
        }
        EXPECT_GE(Player().moneyAmount, 0);
        int32_t level = c.factory ? Player().FactoryLevel(0) : Player().wrappingLevel;
        EXPECT_EQ(level, c.start + expected);
        auto events = game.Events();
        EXPECT_EQ(events.size(), static_cast<size_t>(expected));
        EXPECT_EQ(events.back()["name"], c.factory ? "structure_upgrade" : "office_upgrade");
        EXPECT_EQ(game.session().save().Get<double>("moneyAmount", -1), Player().moneyAmount);
    }
}

// The switch is one saved choice for both panels; the button shows what a press buys.
TEST(PlayerActionsTest, TheBuyAmountSwitchShowsTheSumAndIsKeptAcrossARelaunch) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
        save.Save("factoriesLevels", std::vector<int32_t>{5, 0, 0, 0, 0});
    });
    game.Run("step 2");
    game::Factory& f0 = FactoryOf(0);
    // The prices at levels 5, 6 and 7, which take the factory from 5 to 8. With exactly this sum
    // in hand, x10 can buy just three, and the button has to show that sum and ×3.
    double three = 0;
    for (int32_t l = 5; l < 8; ++l) three += game::FactoryUpgradePrice(f0.basicUpgradePrice, l, 1);
    SetMoney(three);
    EXPECT_EQ(game.Run("tap factory:0\nclick FactoryBuyAmountBtn"), "");
    auto widgets = game.Dump()["gameGUI"]["widgets"];
    EXPECT_EQ(widgets["factoryPanel.buyAmountText"]["text"], "x10");
    EXPECT_EQ(widgets["factoryPanel.upgradePrice"]["text"],
              "<sprite index=0> " + game::PriceFormat(three) + " \u00d73");
    // The second press of the switch happens in the office panel and moves on from x10 to Max,
    // which shows that both panels step the same choice.
    game.Run(
        "click factoryPanel.factoryUpgradeBtn\nclick CloseFactoryBtn\ntap office\nclick "
        "ShopBuyAmountBtn");
    EXPECT_EQ(Player().FactoryLevel(0), 8);
    EXPECT_EQ(game.Dump()["gameGUI"]["widgets"]["shopPanel.buyAmountText"]["text"], "Max");
    // The relaunch opens the welcome-back popup first.
    EXPECT_EQ(game.Run("restart\nstep 2\nback\ntap office"), "");
    // Max is kept as 2. It is read after the restart, so it has to have come from the save.
    EXPECT_EQ(Player().buyAmount, 2);
    EXPECT_EQ(game.Dump()["gameGUI"]["widgets"]["shopPanel.buyAmountText"]["text"], "Max");
}

// A file exported before the switch existed still imports; the progress keys stay required.
TEST(PlayerActionsTest, AnExportFromBeforeTheSwitchStillImports) {
    TestGame game;
    game.Run("step 2");
    auto values = game::ExportedValues(game.session().save());
    // Taking the key out of a current export gives the list an older file would hold.
    std::erase_if(values, [](const auto& v) { return v.first == "buyAmount"; });
    std::string error;
    EXPECT_TRUE(game::CheckSaveValues(values, error)) << error;
    // The same list passed a moment ago, so the missing stockLevel is the only thing that can make
    // the check fail now.
    std::erase_if(values, [](const auto& v) { return v.first == "stockLevel"; });
    EXPECT_FALSE(game::CheckSaveValues(values, error));
}

}  // namespace
