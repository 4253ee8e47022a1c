#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>

#include "engine/camera.h"
#include "engine/sprite.h"
#include "game/actions/player_actions.h"
#include "game/ads/sdk_manager.h"
#include "game/engagement/balloon.h"
#include "game/engagement/balloon_reward.h"
#include "game/engagement/bonus_coin.h"
#include "game/engagement/icon_effects.h"
#include "game/location/main_controller.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/progression/bonus_reward.h"
#include "game/progression/game_helper.h"
#include "game/progression/player_data.h"
#include "tests/support/finders.h"
#include "tests/support/hud_bars.h"
#include "tests/support/screen_rects.h"
#include "tests/support/test_game.h"

namespace {

using game::Balloon;
using game::BonusCoin;
using game::BonusReward;
using game::MainController;
using game::PlayerData;
using testing_support::FindAll;
using testing_support::FindOne;
using testing_support::TestGame;

// A save in the factory scene with no factory bought, so money moves only by catches.
std::unique_ptr<TestGame> Scene(int32_t location, int32_t tutorialLevel, int32_t cityLevel = 0,
                                int32_t prestige = 1) {
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("currentLevel", location);
        save.Save("tutorialLevel", tutorialLevel);
        save.Save("cityLevel", cityLevel);
        save.Save("prestige", prestige);
        save.Save("isActiveFactory", true);
    });
    game->Run("step 2");
    return game;
}

Balloon* FlyingBalloon(TestGame& game) {
    for (Balloon* b : FindAll<Balloon>(game.engine().scenes.SceneRoot()))
        if (b->isMoving) return b;
    return nullptr;
}

// Runs until a balloon flies; null when none came within `seconds`.
Balloon* WaitForBalloon(TestGame& game, int seconds = 60) {
    for (int i = 0;; ++i) {
        if (Balloon* b = FlyingBalloon(game)) return b;
        if (i >= seconds * 10) return nullptr;
        game.Run("wait 0.1");
    }
}

// The balloon events since the last call, as "type/action".
std::vector<std::string> BalloonEvents(TestGame& game) {
    std::vector<std::string> sent;
    for (auto& e : game.Events())
        if (e["name"] == "air_balloon")
            sent.push_back(e["params"]["balloon_type"].get<std::string>() + "/" +
                           e["params"]["action_type"].get<std::string>());
    return sent;
}

std::vector<BonusCoin*> Coins(TestGame& game) {
    return FindAll<BonusCoin>(game.engine().scenes.SceneRoot());
}

TEST(BonusRewardTest, GrowsWithTheCountAndScalesWithIncomeAndPrestige) {
    struct Case {
        int32_t count, income, prestige, base;
        double expected;
    };
    for (Case c : {Case{1, 1, 1, game::kBalloonBase, 28.75}, Case{1, 1, 1, game::kCoinBase, 34.5},
                   Case{1, 1, 3, game::kBalloonBase, 86.25}, Case{0, 12, 1, game::kCoinBase, 360},
                   Case{2, 1, 1, game::kBalloonBase, static_cast<double>(1.15f * 1.15f * 25.0f)},
                   // Far past float's range the reward holds at its largest value.
                   Case{700, 1, 1, game::kBalloonBase, std::numeric_limits<float>::max()},
                   Case{1, 2'000'000, 2'000, game::kCoinBase, 1.15f * 1.2e11f}})
        EXPECT_EQ(BonusReward(c.count, c.income, c.prestige, c.base), c.expected)
            << c.count << " " << c.income << " " << c.prestige << " " << c.base;
}

// Where the balloon's pictures are drawn now, all of them together.
std::optional<engine::ScreenRect> DrawnRect(TestGame& game, const Balloon& balloon) {
    const engine::Camera& camera = *game.engine().MainCamera();
    std::optional<engine::ScreenRect> drawn;
    for (auto* sprite : balloon.node().GetComponentsInChildren<engine::Sprite>()) {
        auto r = engine::SpriteRect(*sprite, camera);
        if (!r) continue;
        if (!drawn) drawn = r;
        float right = std::max(drawn->left + drawn->width, r->left + r->width);
        float bottom = std::max(drawn->top + drawn->height, r->top + r->height);
        drawn->left = std::min(drawn->left, r->left);
        drawn->top = std::min(drawn->top, r->top);
        drawn->width = right - drawn->left;
        drawn->height = bottom - drawn->top;
    }
    return drawn;
}

// Every balloon, the advertising one too, crosses the screen from beyond one side to beyond
// the other, and over its whole flight never covers the HUD's bars nor leaves the safe area:
// in the window at 540x960, on a tall phone with a notch and a gesture bar, in the browser.
TEST(BalloonTest, EveryCrossingStaysClearOfTheHudOnEveryScreen) {
    const struct {
        const char* what;
        int width, height;
        float ratio;
        engine::SafeArea safe;
    } screens[] = {{"540x960", 540, 960, 1, {}},
                   {"540x1170 with --safe-area 66,0,50,0", 540, 1170, 1, {66, 0, 50, 0}},
                   {"the browser's 390x844 phone", 1170, 2532, 3, {141, 0, 102, 0}}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.what);
        auto game = Scene(0, 6);
        engine::Engine& e = game->engine();
        e.screenWidth = screen.width;
        e.screenHeight = screen.height;
        e.pixelRatio = screen.ratio;
        e.safeArea = screen.safe;
        game->Run("step 1");
        auto bars = testing_support::HudBars(e);
        ASSERT_GE(bars.size(), 8u);  // the boosts are shown after the tutorial
        engine::ScreenRect safe{screen.safe.left, screen.safe.top,
                                screen.width - screen.safe.left - screen.safe.right,
                                screen.height - screen.safe.top - screen.safe.bottom};
        auto* mc = FindOne<MainController>(e);
        for (int flight = 0; flight < 8; ++flight) {
            // The fourth is the advertising balloon, with its badge.
            mc->timeToBalloon = 0;
            Balloon* balloon = WaitForBalloon(*game, 1);
            ASSERT_NE(balloon, nullptr) << flight;
            EXPECT_EQ(balloon->isRV, flight % 4 == 3);
            EXPECT_FLOAT_EQ(balloon->node().WorldPosition().y, Balloon::kHeight);
            std::vector<float> xs;
            // Gone at its end: only a balloon still in the sky is looked at.
            for (int step = 0; FlyingBalloon(*game) == balloon; ++step) {
                ASSERT_LT(step, 100000);
                auto drawn = DrawnRect(*game, *balloon);
                ASSERT_TRUE(drawn.has_value());
                xs.push_back(drawn->left + drawn->width * 0.5f);
                EXPECT_GE(drawn->top, safe.top) << flight << " at step " << step;
                EXPECT_LE(drawn->top + drawn->height, safe.top + safe.height)
                    << flight << " at step " << step;
                for (auto& [path, bar] : bars)
                    if (testing_support::Intersect(*drawn, bar))
                        ADD_FAILURE() << flight << " covers " << path << " at step " << step;
                game->Run("step 1");
            }
            // It came in beyond one side and went out beyond the other.
            float first = xs.front(), last = xs.back();
            EXPECT_TRUE((first < 0 && last > screen.width) || (last < 0 && first > screen.width))
                << flight << ": from x " << first << " to " << last;
            // Caught ones count towards the advertising balloon; this one flew away.
            PlayerData::playerData->balloons += flight % 4 == 3 ? 0 : 1;
            game->Run("step 2");
        }
    }
}

TEST(BalloonTest, ThreeCatchesBringAnAdvertisingBalloonAndAnEscapeDoesNotCount) {
    auto game = Scene(1, 6);
    PlayerData& player = *PlayerData::playerData;
    auto* mc = FindOne<MainController>(game->engine());
    int income = mc->currentLevel->incomeMultiplier;
    // Catch, catch, let one escape, catch: the escaped one does not advance the count.
    for (int round = 0; round < 4; ++round) {
        Balloon* balloon = WaitForBalloon(*game);
        ASSERT_NE(balloon, nullptr) << round;
        EXPECT_FALSE(balloon->isRV) << round;
        if (round == 2) {
            int32_t before = player.balloons;
            // It crosses the screen and flies off beyond its side.
            for (int i = 0; i < 600 && FlyingBalloon(*game); ++i) game->Run("wait 0.1");
            EXPECT_EQ(FlyingBalloon(*game), nullptr);
            EXPECT_FALSE(mc->isBalloon);
            EXPECT_GE(mc->timeToBalloon, 0.0f);
            EXPECT_LE(mc->timeToBalloon, 14.0f);
            EXPECT_EQ(player.balloons, before);
            continue;
        }
        double money = player.moneyAmount;
        balloon->Catch();
        game->Run("step 1");
        EXPECT_EQ(player.moneyAmount - money, BonusReward(player.balloons, income, 1, 25));
        auto labels = FindAll<game::BalloonReward>(game->engine().scenes.SceneRoot());
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->amountText->text,
                  "<sprite index=0> " + game::GameHelper::gameHelper->PriceFormat(
                                            BonusReward(player.balloons, income, 1, 25)));
        auto bursts = FindAll<game::CoinIcon>(game->engine().scenes.SceneRoot());
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->node().GetComponent<engine::ParticleEmitter>()->playCount, 1);
        game->Run("wait 1.1");  // the label and the burst remove themselves
        EXPECT_TRUE(FindAll<game::BalloonReward>(game->engine().scenes.SceneRoot()).empty());
        EXPECT_TRUE(FindAll<game::CoinIcon>(game->engine().scenes.SceneRoot()).empty());
    }
    EXPECT_EQ(player.balloons, 3);
    Balloon* advertising = WaitForBalloon(*game);
    ASSERT_NE(advertising, nullptr);
    EXPECT_TRUE(advertising->isRV);
    EXPECT_EQ(player.balloons, 4);  // counted at its appearance
    EXPECT_EQ(game->session().save().Get<int32_t>("balloons", 0), 4);

    double money = player.moneyAmount;
    advertising->Catch();
    game->Run("step 1");
    EXPECT_EQ(player.moneyAmount, money);  // only the video pays
    ASSERT_TRUE(mc->RVBalloonPopup->ActiveInHierarchy());
    EXPECT_EQ(game->engine().panels.Top(), mc->RVBalloonPopup->GetComponent<engine::Panel>());
    EXPECT_FLOAT_EQ(static_cast<float>(mc->ballonRVReward / BonusReward(4, income, 1, 25)), 20);
    EXPECT_EQ(mc->ballonRVRewardText->text,
              "<sprite index=0> " + game::GameHelper::gameHelper->PriceFormat(mc->ballonRVReward));
    // No new balloon while the offer is open.
    game->Run("wait 30");
    EXPECT_TRUE(mc->isBalloon);
    EXPECT_EQ(FlyingBalloon(*game), nullptr);

    game->Run("click BalloonCloseBtn\nstep 1");
    EXPECT_FALSE(mc->RVBalloonPopup->ActiveInHierarchy());
    EXPECT_FALSE(mc->isBalloon);
    EXPECT_EQ(player.moneyAmount, money);
    EXPECT_GE(mc->timeToBalloon, 4.9f);
    EXPECT_LE(mc->timeToBalloon, 14.0f);
    // After the advertising one the count starts over with ordinary balloons.
    Balloon* next = WaitForBalloon(*game);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isRV);
}

TEST(BalloonTest, TheOffersVideoPaysTheFixedAmountAndStartsTheNextCountdown) {
    auto game = Scene(1, 6);
    game->session().save().Save("balloons", int32_t{3});
    game->Run("restart\nstep 2");
    auto* mc = FindOne<MainController>(game->engine());
    Balloon* advertising = WaitForBalloon(*game);
    ASSERT_NE(advertising, nullptr);
    ASSERT_TRUE(advertising->isRV);
    EXPECT_EQ(BalloonEvents(*game), std::vector<std::string>{"advertising/appearance"});
    advertising->Catch();
    game->Run("step 1");
    EXPECT_EQ(BalloonEvents(*game), std::vector<std::string>{"advertising/tap"});
    double offered = mc->ballonRVReward;
    double money = PlayerData::playerData->moneyAmount;
    mc->BalloonRewarded();
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money + offered);
    EXPECT_FALSE(mc->RVBalloonPopup->ActiveInHierarchy());
    EXPECT_FALSE(mc->isBalloon);
    EXPECT_GE(mc->timeToBalloon, 5.0f);
    EXPECT_LE(mc->timeToBalloon, 14.0f);
}

// One offer pays once: a video closed early pays nothing and leaves it open, the next one
// watched pays and closes it, and nothing after that pays again.
TEST(BalloonTest, AnOfferPaysOnceHoweverManyVideosArePlayedForIt) {
    auto game = Scene(1, 6);
    game->session().save().Save("balloons", int32_t{3});
    game->Run("restart\nstep 2");
    auto* mc = FindOne<MainController>(game->engine());
    Balloon* advertising = WaitForBalloon(*game);
    ASSERT_NE(advertising, nullptr);
    advertising->Catch();
    game->Run("step 1");
    ASSERT_TRUE(mc->RVBalloonPopup->ActiveInHierarchy());
    const double offered = mc->ballonRVReward;
    const double money = PlayerData::playerData->moneyAmount;
    game->Events();
    ASSERT_EQ(game->Run("ads ready\nclick BalloonWatchBtn\nstep 1\nads close"), "");
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money);
    EXPECT_TRUE(mc->RVBalloonPopup->ActiveInHierarchy());
    ASSERT_EQ(game->Run("ads ready\nclick BalloonWatchBtn\nstep 1\nads reward"), "");
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money + offered);
    EXPECT_FALSE(mc->RVBalloonPopup->ActiveInHierarchy());
    EXPECT_NE(game->Run("click BalloonWatchBtn"), "");  // gone with its popup
    EXPECT_EQ(mc->BalloonRewarded(), game::actions::Refusal::kPaid);
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money + offered);
    EXPECT_EQ(game->session().save().Get<double>("moneyAmount", 0), money + offered);
    std::vector<std::string> outcomes;
    for (auto& e : game->Events())
        if (e["name"] == "video_ads_watch") outcomes.push_back(e["params"]["result"]);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"canceled", "watched"}));
}

TEST(BalloonTest, TheBackKeyDeclinesTheOfferAsItsCloseButtonDoes) {
    auto game = Scene(1, 6);
    game->session().save().Save("balloons", int32_t{3});
    game->Run("restart\nstep 2");
    auto* mc = FindOne<MainController>(game->engine());
    Balloon* advertising = WaitForBalloon(*game);
    ASSERT_NE(advertising, nullptr);
    advertising->Catch();
    game->Run("step 1");
    ASSERT_TRUE(mc->RVBalloonPopup->ActiveInHierarchy());
    double money = PlayerData::playerData->moneyAmount;
    EXPECT_EQ(game->Run("back\nstep 1"), "");
    EXPECT_FALSE(mc->RVBalloonPopup->ActiveInHierarchy());
    EXPECT_FALSE(mc->isBalloon);  // balloons come again
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money);
    EXPECT_NE(WaitForBalloon(*game, 15), nullptr);
}

TEST(BalloonTest, NoneComesEarlyInTheFirstTutorialNorDuringAVideo) {
    struct Case {
        int32_t location, tutorialLevel;
        bool videoShowing, spawns;
    };
    for (Case c : {Case{0, 3, false, false}, Case{0, 4, false, true}, Case{1, 0, false, true},
                   Case{1, 6, true, false}}) {
        auto game = Scene(c.location, c.tutorialLevel);
        game::SDKManager::sdkManager->RVstarted = c.videoShowing;
        auto* mc = FindOne<MainController>(game->engine());
        game->Run("wait 46");
        EXPECT_EQ(WaitForBalloon(*game, 0) != nullptr, c.spawns)
            << c.location << " " << c.tutorialLevel << " " << c.videoShowing;
        if (c.spawns) continue;
        EXPECT_LE(mc->timeToBalloon, 0.0f);
        // The first allowed step spawns at once.
        game::SDKManager::sdkManager->RVstarted = false;
        PlayerData::playerData->tutorialLevel = 4;
        game->Run("step 1");
        EXPECT_NE(FlyingBalloon(*game), nullptr);
    }
}

TEST(BalloonTest, ATapThroughTheTouchInputCatchesItAndPrestigeTriplesThePay) {
    auto game = Scene(0, 6, 0, 3);
    Balloon* balloon = WaitForBalloon(*game);
    ASSERT_NE(balloon, nullptr);
    double money = PlayerData::playerData->moneyAmount;
    // The crossing may start off the screen or behind the interface: try again as it drifts.
    for (int i = 0; i < 400 && PlayerData::playerData->balloons == 0; ++i)
        game->Run("tap balloon\nstep 5");
    EXPECT_EQ(PlayerData::playerData->moneyAmount - money, 86.25);
    EXPECT_EQ(PlayerData::playerData->balloons, 1);
    EXPECT_EQ(BalloonEvents(*game),
              (std::vector<std::string>{"regular/appearance", "regular/tap"}));
    game->Run("restart\nstep 2");
    EXPECT_EQ(PlayerData::playerData->balloons, 1);
}

TEST(CoinTest, NoCoinBeforeTheFirstHouseIsBuilt) {
    auto game = Scene(1, 6, 0);
    game->Run("wait 120");
    EXPECT_TRUE(Coins(*game).empty());
    EXPECT_NE(game->Run("tap coin").find("error: no coin"), std::string::npos);
}

TEST(CoinTest, CoinsSitOverBuiltHousesOnlyAndEachFreesItsOwnHouse) {
    auto game = Scene(1, 6, 2);
    auto* mc = FindOne<MainController>(game->engine());
    auto housesWithCoins = [&] {
        std::multiset<int32_t> houses;
        for (BonusCoin* coin : Coins(*game)) houses.insert(coin->houseIndex);
        return houses;
    };
    auto coinSpawnOf = [&](int32_t slot) {
        return mc->cityHouses->Child(static_cast<size_t>(slot))
            ->Child(0)
            ->GetComponent<game::House>()
            ->coinSpawn->WorldPosition();
    };
    game->Run("wait 120");
    ASSERT_EQ(Coins(*game).size(), 2u);
    EXPECT_EQ(housesWithCoins(), (std::multiset<int32_t>{0, 1}));
    for (BonusCoin* coin : Coins(*game))
        EXPECT_EQ(coin->node().WorldPosition(), coinSpawnOf(coin->houseIndex));
    // Catching the older coin frees its own house, not the newest coin's; over several rounds
    // the two coins never share a house.
    for (int round = 0; round < 6; ++round) {
        BonusCoin* older = Coins(*game).front();
        older->Catch();
        game->Run("step 1");
        ASSERT_EQ(Coins(*game).size(), 1u);
        EXPECT_EQ(mc->coinHouses, std::vector<int32_t>{Coins(*game).front()->houseIndex});
        game->Run("wait 30");
        ASSERT_EQ(Coins(*game).size(), 2u) << round;
        EXPECT_EQ(housesWithCoins(), (std::multiset<int32_t>{0, 1})) << round;
    }
    EXPECT_EQ(PlayerData::playerData->bonusCoins, 6);
    game->Run("restart\nstep 2");
    EXPECT_EQ(PlayerData::playerData->bonusCoins, 6);
}

TEST(CoinTest, ATapOnACoinPaysItsAmount) {
    auto game = Scene(0, 6, 1);
    game->Run("wait 30");
    ASSERT_EQ(Coins(*game).size(), 1u);
    double money = PlayerData::playerData->moneyAmount;
    EXPECT_EQ(game->Run("tap coin\nstep 1"), "");
    EXPECT_EQ(PlayerData::playerData->moneyAmount - money, 34.5);
    EXPECT_TRUE(Coins(*game).empty());
    EXPECT_TRUE(FindOne<MainController>(game->engine())->coinHouses.empty());
}

}  // namespace

namespace {

// Taps `target` until `caught` holds, as a player would tap again.
bool TapUntil(TestGame& game, const std::string& target, const std::function<bool()>& caught) {
    for (int i = 0; i < 100 && !caught(); ++i) game.Run("tap " + target + "\nstep 5");
    return caught();
}

// Each catch pays 1.15 to the power of the location's count of that kind, carried on from the
// save, times the location's income factor, prestige and the kind's base (25 a balloon, 500 the
// offer of an advertising one, 30 a coin); every fourth balloon is an advertising one. The new
// counts survive a relaunch.
TEST(BalloonTest, CatchesPayByTheSavedCountsWhichSurviveARelaunch) {
    const struct {
        int32_t location, prestige, balloons, coins;
    } cases[] = {{1, 1, 10, 4}, {3, 3, 6, 20}, {5, 1, 42, 1}, {2, 3, 7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "location " << c.location << ", prestige " << c.prestige << ", "
                     << c.balloons << " balloons, " << c.coins << " coins");
        TestGame game([&](platform::SaveStore& save) {
            save.Save("currentLevel", c.location);
            save.Save("prestige", c.prestige);
            save.Save("tutorialLevel", int32_t{6});
            save.Save("cityLevel", int32_t{2});
            save.Save("balloons", c.balloons);
            save.Save("bonusCoins", c.coins);
            save.Save("isActiveFactory", true);
        });
        game.Run("step 2");
        auto* mc = FindOne<MainController>(game.engine());
        PlayerData& player = *PlayerData::playerData;
        double scale = mc->currentLevel->incomeMultiplier * c.prestige;
        auto pay = [&](int32_t count, double base) { return std::pow(1.15, count) * scale * base; };

        Balloon* balloon = WaitForBalloon(game);
        ASSERT_NE(balloon, nullptr);
        bool advertising = (c.balloons + 1) % 4 == 0;
        EXPECT_EQ(balloon->isRV, advertising);
        double money = player.moneyAmount;
        balloon->Catch();  // its tap; the touch path is pinned above
        game.Run("step 1");
        EXPECT_EQ(player.balloons, c.balloons + 1);
        if (advertising)
            EXPECT_NEAR(mc->ballonRVReward / pay(c.balloons + 1, 500), 1, 1e-5);
        else
            EXPECT_NEAR((player.moneyAmount - money) / pay(c.balloons + 1, 25), 1, 1e-5);
        game.Run("back");  // declines an offer

        for (int i = 0; i < 400 && Coins(game).empty(); ++i) game.Run("wait 0.1");
        ASSERT_FALSE(Coins(game).empty());
        money = player.moneyAmount;
        ASSERT_TRUE(TapUntil(game, "coin", [&] { return player.bonusCoins > c.coins; }));
        EXPECT_NEAR((player.moneyAmount - money) / pay(c.coins + 1, 30), 1, 1e-5);

        game.Run("restart\nstep 2");
        EXPECT_EQ(PlayerData::playerData->balloons, c.balloons + 1);
        EXPECT_EQ(PlayerData::playerData->bonusCoins, c.coins + 1);
    }
}

}  // namespace

namespace {

// The countdown to the next balloon is drawn from whole seconds; with a fixed seed the draws
// reach both ends of the range, so neither end is cut off by an off-by-one.
TEST(BalloonsTest, TheNextBalloonsCountdownReachesBothEndsOfItsRange) {
    auto game = Scene(0, 6);
    auto* controller = FindOne<MainController>(game->engine());
    ASSERT_NE(controller, nullptr);
    std::set<int> drawn;
    for (int i = 0; i < 400; ++i) {
        controller->BalloonDied();
        drawn.insert(static_cast<int>(controller->timeToBalloon));
    }
    EXPECT_EQ(drawn, (std::set<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

}  // namespace

namespace {

// Each visit of a location starts both countdowns afresh from whole seconds: 20 to 44 to the
// first balloon, 20 to 29 to the first coin. Visits one after another on one seed reach both
// ends of each range and nothing outside.
TEST(BalloonsTest, TheFirstCountdownsOfAVisitReachBothEndsOfTheirRanges) {
    auto game = Scene(1, 6);
    std::set<int> balloon, coin;
    for (int visit = 0; visit < 400 && (balloon.size() < 25 || coin.size() < 10); ++visit) {
        game->engine().scenes.Load("World");  // as the location's end does
        game->Run("step 1\ntap marker\nstep 1");
        auto* controller = FindOne<MainController>(game->engine());
        ASSERT_NE(controller, nullptr);
        // Read one step in: the draw is the whole second just above.
        balloon.insert(static_cast<int>(std::ceil(controller->timeToBalloon)));
        coin.insert(static_cast<int>(std::ceil(controller->timeToCoin)));
    }
    EXPECT_EQ(*balloon.begin(), 20);
    EXPECT_EQ(*balloon.rbegin(), 44);
    EXPECT_EQ(balloon.size(), 25u);
    EXPECT_EQ(*coin.begin(), 20);
    EXPECT_EQ(*coin.rbegin(), 29);
    EXPECT_EQ(coin.size(), 10u);
}

// A coin goes over any built house, the last one too, and the next comes 20 to 29 whole
// seconds later.
TEST(CoinTest, TheCoinsHouseAndTheNextCountdownReachBothEndsOfTheirRanges) {
    auto game = Scene(1, 6, 5);
    auto* controller = FindOne<MainController>(game->engine());
    std::set<int32_t> houses;
    std::set<int> countdowns;
    for (int coin = 0; coin < 300 && (houses.size() < 5 || countdowns.size() < 10); ++coin) {
        for (int i = 0; i < 100 && Coins(*game).empty(); ++i) game->Run("wait 0.5");
        ASSERT_EQ(Coins(*game).size(), 1u);
        // Read within half a second of the spawn: the draw is the whole second just above.
        countdowns.insert(static_cast<int>(std::ceil(controller->timeToCoin)));
        houses.insert(Coins(*game).front()->houseIndex);
        Coins(*game).front()->Catch();  // so that every house is free for the next one
        game->Run("step 1");
        ASSERT_TRUE(controller->coinHouses.empty());
    }
    EXPECT_EQ(houses, (std::set<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(*countdowns.begin(), 20);
    EXPECT_EQ(*countdowns.rbegin(), 29);
    EXPECT_EQ(countdowns.size(), 10u);
}

// A crossing's heights reach both ends of the play area, and it goes either way.
TEST(BalloonTest, ACrossingsHeightsAndDirectionReachTheEndsOfTheirRanges) {
    auto game = Scene(1, 6);
    Balloon* balloon = WaitForBalloon(*game);
    ASSERT_NE(balloon, nullptr);
    engine::Engine& e = game->engine();
    const engine::ScreenRect area = engine::PlayArea(e);
    float highest = 1e9f, lowest = -1e9f;
    bool leftward = false, rightward = false;
    for (int i = 0; i < 4000; ++i) {
        balloon->Spawn(false);
        engine::Vec3 start = balloon->node().WorldPosition();
        (e.MainCamera()->WorldToScreenPoint(start)->x < 0 ? rightward : leftward) = true;
        for (engine::Vec3 end : {start, balloon->target}) {
            balloon->node().SetWorldPosition(end);
            auto drawn = DrawnRect(*game, *balloon);
            ASSERT_TRUE(drawn.has_value());
            highest = std::min(highest, drawn->top);
            lowest = std::max(lowest, drawn->top + drawn->height);
        }
    }
    // The balloon keeps a little room, more where it is drawn smaller, far from the camera.
    const float room = area.height * 0.1f;
    EXPECT_GE(highest, area.top);
    EXPECT_LE(highest, area.top + room);
    EXPECT_LE(lowest, area.top + area.height);
    EXPECT_GE(lowest, area.top + area.height - room);
    EXPECT_TRUE(leftward);
    EXPECT_TRUE(rightward);
}

}  // namespace
