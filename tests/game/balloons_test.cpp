#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>

#include "engine/camera.h"
#include "engine/physics.h"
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
    // The callback fills the save, then two steps run before the game is handed out, so callers
    // can look up the controller and the player data at once.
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

// A balloon object counts only while isMoving holds, so one that is present but idle gives null
// just as an empty scene does.
Balloon* FlyingBalloon(TestGame& game) {
    for (Balloon* b : FindAll<Balloon>(game.engine().scenes.SceneRoot()))
        if (b->isMoving) return b;
    return nullptr;
}

// Runs until a balloon flies; null when none came within `seconds`.
Balloon* WaitForBalloon(TestGame& game, int seconds = 60) {
    // The check comes before the wait, so `seconds` of 0 looks at the present moment without
    // advancing the game. With 60 there are up to 600 waits of 0.1 and one last check after them.
    for (int i = 0;; ++i) {
        if (Balloon* b = FlyingBalloon(game)) return b;
        if (i >= seconds * 10) return nullptr;
        game.Run("wait 0.1");
    }
}

// Location 1 after the tutorial with three balloons caught: the next is the advertising one.
std::unique_ptr<TestGame> BeforeTheAdvertisingBalloon() {
    auto game = Scene(1, 6);
    game->session().save().Save("balloons", int32_t{3});
    game->Run("restart\nstep 2");
    return game;
}

// Waits for the advertising balloon and catches it; whether its offer opened.
bool CatchTheAdvertisingBalloon(TestGame& game) {
    Balloon* advertising = WaitForBalloon(game);
    if (!advertising || !advertising->isRV) return false;
    advertising->Catch();
    game.Run("step 1");
    return FindOne<MainController>(game.engine())->RVBalloonPopup->ActiveInHierarchy();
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

// The order is that of the scene search; a test below takes the first entry as the older coin.
std::vector<BonusCoin*> Coins(TestGame& game) {
    return FindAll<BonusCoin>(game.engine().scenes.SceneRoot());
}

// The reward is 1.15 to the power of the count, times income, prestige and base. One balloon at
// income 1 and prestige 1 gives 1.15 * 25 = 28.75, and prestige 3 triples it to 86.25. A count of
// 0 leaves the factor at 1, so income 12 with the coin base gives 12 * 30 = 360.
TEST(BonusRewardTest, GrowsWithTheCountAndScalesWithIncomeAndPrestige) {
    struct Case {
        int32_t count, income, prestige, base;
        double expected;
    };
    // The comparison is exact, so the expected values for higher counts and large factors are
    // computed with float constants, whose rounding differs from double. In the last case income
    // times prestige is 4,000,000,000, more than an int32_t can hold, so the product must not be
    // formed in that type.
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

// The part of `r` that the renderer's clip to `area` leaves; empty when nothing.
std::optional<engine::ScreenRect> ClippedTo(const engine::ScreenRect& r,
                                            const engine::ScreenRect& area) {
    float left = std::max(r.left, area.left), top = std::max(r.top, area.top);
    float right = std::min(r.left + r.width, area.left + area.width);
    float bottom = std::min(r.top + r.height, area.top + area.height);
    if (right <= left || bottom <= top) return std::nullopt;
    return engine::ScreenRect{left, top, right - left, bottom - top};
}

TEST(BalloonTest, ACrossingIsAHundredUnitsLongAtTheFlightHeight) {
    auto game = Scene(1, 6);
    Balloon* balloon = WaitForBalloon(*game);
    ASSERT_NE(balloon, nullptr);
    // The position is taken when the balloon is first seen, up to 0.1 seconds into its flight. At
    // 5 units per second that is at most 0.5 units, which the length tolerance below covers.
    engine::Vec3 from = balloon->node().WorldPosition();
    // The limits apply to the midpoint of the path, not its ends: x from -29 to -7 and z from -6
    // to 40, each widened by 0.01 for rounding.
    engine::Vec3 centre = (from + balloon->target) * 0.5f;
    EXPECT_NEAR((balloon->target - from).Length(), 100, 0.5);
    EXPECT_FLOAT_EQ(from.y, 15);
    EXPECT_GE(centre.x, -29.01f);
    EXPECT_LE(centre.x, -6.99f);
    EXPECT_GE(centre.z, -6.01f);
    EXPECT_LE(centre.z, 40.01f);
}

// The balloon flies where it flies and passes beneath the HUD: its pictures are cut to the
// play area, which leaves every bar and button clear, so over whole flights (the advertising
// balloon's badge too) nothing of it shows over them, though it does fly behind them; at
// 540x960 and on a tall phone with a notch and a gesture bar.
TEST(BalloonTest, WhatIsDrawnOfAFlightKeepsToThePlayAreaBeneathTheHud) {
    const struct {
        const char* what;
        int width, height;
        engine::SafeArea safe;
    } screens[] = {{"540x960", 540, 960, {}},
                   {"540x1170 with --safe-area 66,0,50,0", 540, 1170, {66, 0, 50, 0}}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.what);
        auto game = Scene(0, 6);
        engine::Engine& e = game->engine();
        e.screenWidth = screen.width;
        e.screenHeight = screen.height;
        e.pixelRatio = 1;
        e.safeArea = screen.safe;
        game->Run("step 1");
        auto bars = testing_support::HudBars(e);
        ASSERT_GE(bars.size(), 8u);  // the boosts are shown after the tutorial
        const engine::ScreenRect area = engine::PlayArea(e);
        for (auto& [path, bar] : bars)
            EXPECT_FALSE(testing_support::Intersect(area, bar)) << "the play area covers " << path;
        auto* mc = FindOne<MainController>(e);
        int behind = 0, shown = 0;
        for (int flight = 0; flight < 8; ++flight) {
            mc->timeToBalloon = 0;
            Balloon* balloon = WaitForBalloon(*game, 1);
            ASSERT_NE(balloon, nullptr) << flight;
            EXPECT_EQ(balloon->isRV, flight % 4 == 3);
            for (int step = 0; FlyingBalloon(*game) == balloon; ++step) {
                ASSERT_LT(step, 100000);
                auto drawn = DrawnRect(*game, *balloon);
                ASSERT_TRUE(drawn.has_value());
                bool underBar = false;
                for (auto& [path, bar] : bars) underBar |= testing_support::Intersect(*drawn, bar);
                behind += underBar;
                if (auto clipped = ClippedTo(*drawn, area)) {
                    ++shown;
                    for (auto& [path, bar] : bars)
                        if (testing_support::Intersect(*clipped, bar))
                            ADD_FAILURE()
                                << flight << " shows over " << path << " at step " << step;
                }
                game->Run("step 1");
            }
            // Caught ones count towards the advertising balloon; this one flew away.
            PlayerData::playerData->balloons += flight % 4 == 3 ? 0 : 1;
            game->Run("step 2");
        }
        EXPECT_GT(behind, 0) << "no flight passed behind the HUD";
        EXPECT_GT(shown, 0);
    }
}

// A press on a HUD button with a balloon beneath it presses the button: the settings open and
// the balloon flies on; the same press beside the bar, on the balloon, catches it.
TEST(BalloonTest, ATapOnAHudButtonOverTheBalloonPressesTheButton) {
    auto game = Scene(0, 6);
    engine::Engine& e = game->engine();
    e.screenWidth = 540;
    e.screenHeight = 960;
    e.pixelRatio = 1;
    game->Run("step 1");
    Balloon* balloon = WaitForBalloon(*game);
    ASSERT_NE(balloon, nullptr);
    const engine::Camera& camera = *e.MainCamera();
    // Puts the balloon's sphere under the pixel, at the flight's height.
    auto under = [&](engine::Vec3 pixel) {
        engine::Ray ray = camera.ScreenPointToRay(pixel);
        float t = (Balloon::kHeight + 1.5f - ray.origin.y) / ray.direction.y;
        balloon->node().SetWorldPosition(ray.origin + ray.direction * t - engine::Vec3{0, 1.5f, 0});
        auto hit = engine::Raycast(e.scenes.SceneRoot(), ray, 1000, ~0u);
        return hit && hit->collider->node().GetComponent<Balloon>() == balloon;
    };
    auto press = [&](engine::Vec3 at) {
        std::string x = std::to_string(static_cast<int>(at.x));
        std::string y = std::to_string(static_cast<int>(at.y));
        return game->Run("press " + x + " " + y + "\nstep 1\nrelease\nstep 1");
    };
    engine::Node* settingsBtn = e.scenes.SceneRoot().Find("HUD/SettingsBtn");
    ASSERT_NE(settingsBtn, nullptr);
    engine::Vec3 button = settingsBtn->GetComponent<engine::Widget>()->Rect().Center();
    ASSERT_TRUE(under(button)) << "the balloon is not beneath the button";
    ASSERT_EQ(press(button), "");
    EXPECT_NE(e.panels.Top(), nullptr) << "the settings did not open";
    EXPECT_EQ(FlyingBalloon(*game), balloon);
    EXPECT_EQ(PlayerData::playerData->balloons, 0);
    game->Run("back\nstep 1");
    ASSERT_EQ(e.panels.Top(), nullptr);
    engine::ScreenRect area = engine::PlayArea(e);
    engine::Vec3 sky{area.left + area.width * 0.5f, area.top + area.height * 0.2f, 0};
    ASSERT_TRUE(under(sky));
    ASSERT_EQ(press(sky), "");
    EXPECT_EQ(FlyingBalloon(*game), nullptr);
    EXPECT_EQ(PlayerData::playerData->balloons, 1);
}

// An ordinary balloon raises player.balloons when it is caught, an advertising one already when it
// appears. Three catches therefore bring the count to 3, and the next balloon, the fourth, is the
// advertising one.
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
        // In this round the balloon is left alone. Its flight takes 100 / 5 = 20 seconds, so after
        // 20.5 it is gone, isBalloon is cleared and a new countdown of at most 14 seconds is set.
        if (round == 2) {
            int32_t before = player.balloons;
            game->Run("wait 20.5");  // a crossing of 100 units at 5 units per second
            EXPECT_EQ(FlyingBalloon(*game), nullptr);
            EXPECT_FALSE(mc->isBalloon);
            EXPECT_GE(mc->timeToBalloon, 0.0f);
            EXPECT_LE(mc->timeToBalloon, 14.0f);
            EXPECT_EQ(player.balloons, before);
            continue;
        }
        // Money is read just before the catch so that the difference holds this one payment only.
        double money = player.moneyAmount;
        balloon->Catch();
        game->Run("step 1");
        // The count is raised before the pay is worked out, so the first catch is paid with a
        // count of 1. Prestige is 1, the default of Scene, and 25 is the balloon base.
        EXPECT_EQ(player.moneyAmount - money, BonusReward(player.balloons, income, 1, 25));
        auto labels = FindAll<game::BalloonReward>(game->engine().scenes.SceneRoot());
        // Exactly one label and one burst may exist here; leftovers from an earlier round would
        // make the count 2.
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
    // The save already holds the new count before the balloon is touched, so it does not depend on
    // a catch.
    EXPECT_EQ(game->session().save().Get<int32_t>("balloons", 0), 4);

    double money = player.moneyAmount;
    advertising->Catch();
    game->Run("step 1");
    EXPECT_EQ(player.moneyAmount, money);  // only the video pays
    ASSERT_TRUE(mc->RVBalloonPopup->ActiveInHierarchy());
    EXPECT_EQ(game->engine().panels.Top(), mc->RVBalloonPopup->GetComponent<engine::Panel>());
    // The offer uses the same formula with base 500 in place of 25, hence the ratio of 20. The
    // count is 4 because the appearance has already been added.
    EXPECT_FLOAT_EQ(static_cast<float>(mc->ballonRVReward / BonusReward(4, income, 1, 25)), 20);
    EXPECT_EQ(mc->ballonRVRewardText->text,
              "<sprite index=0> " + game::GameHelper::gameHelper->PriceFormat(mc->ballonRVReward));
    // No new balloon while the offer is open.
    game->Run("wait 30");
    // isBalloon stays set while the offer is open and holds back the next spawn. The wait of 30
    // seconds is longer than the 14 a countdown may last, so an empty sky here is not just a
    // countdown still running.
    EXPECT_TRUE(mc->isBalloon);
    EXPECT_EQ(FlyingBalloon(*game), nullptr);

    game->Run("click BalloonCloseBtn\nstep 1");
    EXPECT_FALSE(mc->RVBalloonPopup->ActiveInHierarchy());
    EXPECT_FALSE(mc->isBalloon);
    EXPECT_EQ(player.moneyAmount, money);
    // The countdown starts at 5 or more, but the step after the click has already taken a little
    // off it, so the lower limit is 4.9.
    EXPECT_GE(mc->timeToBalloon, 4.9f);
    EXPECT_LE(mc->timeToBalloon, 14.0f);
    // After the advertising one the count starts over with ordinary balloons.
    Balloon* next = WaitForBalloon(*game);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isRV);
}

TEST(BalloonTest, TheOffersVideoPaysTheFixedAmountAndStartsTheNextCountdown) {
    auto game = BeforeTheAdvertisingBalloon();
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
    auto game = BeforeTheAdvertisingBalloon();
    auto* mc = FindOne<MainController>(game->engine());
    ASSERT_TRUE(CatchTheAdvertisingBalloon(*game));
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
    auto game = BeforeTheAdvertisingBalloon();
    auto* mc = FindOne<MainController>(game->engine());
    ASSERT_TRUE(CatchTheAdvertisingBalloon(*game));
    double money = PlayerData::playerData->moneyAmount;
    EXPECT_EQ(game->Run("back\nstep 1"), "");
    EXPECT_FALSE(mc->RVBalloonPopup->ActiveInHierarchy());
    EXPECT_FALSE(mc->isBalloon);  // balloons come again
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money);
    EXPECT_NE(WaitForBalloon(*game, 15), nullptr);
}

// The tutorial limit belongs to location 0 alone: level 3 there blocks balloons and level 4 lets
// them come, while location 1 gets them even at level 0. A running video blocks them whatever the
// level.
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
        // Zero seconds means only the present moment is checked, after the 46 seconds that let the
        // first countdown run out.
        EXPECT_EQ(WaitForBalloon(*game, 0) != nullptr, c.spawns)
            << c.location << " " << c.tutorialLevel << " " << c.videoShowing;
        if (c.spawns) continue;
        // The countdown has expired, so only the tutorial level or the video is keeping the
        // balloon back.
        EXPECT_LE(mc->timeToBalloon, 0.0f);
        // The first allowed step spawns at once.
        game::SDKManager::sdkManager->RVstarted = false;
        // Both obstacles are lifted whichever one the case used; 4 is the level at which location
        // 0 allows balloons.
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
    // Tapping a missing coin is reported in the text that Run returns.
    EXPECT_NE(game->Run("tap coin").find("error: no coin"), std::string::npos);
}

TEST(CoinTest, CoinsSitOverBuiltHousesOnlyAndEachFreesItsOwnHouse) {
    auto game = Scene(1, 6, 2);
    auto* mc = FindOne<MainController>(game->engine());
    auto housesWithCoins = [&] {
        // A multiset keeps duplicates, so two coins over one house would show up as a repeated
        // index.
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
    // With city level 2, houses 0 and 1 are built. Even 120 seconds bring no third coin, because
    // each house holds one at most.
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
        // coinHouses lists the occupied houses. After a catch it must hold exactly the house of
        // the coin that is left; removing the wrong entry would let a new coin land on an occupied
        // house.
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
    // City level 1 means a single house, so one coin is all there can be, and it pays 1.15 * 30 =
    // 34.5.
    ASSERT_EQ(Coins(*game).size(), 1u);
    double money = PlayerData::playerData->moneyAmount;
    EXPECT_EQ(game->Run("tap coin\nstep 1"), "");
    EXPECT_EQ(PlayerData::playerData->moneyAmount - money, 34.5);
    EXPECT_TRUE(Coins(*game).empty());
    // The house must be free again, or no further coin could appear over it.
    EXPECT_TRUE(FindOne<MainController>(game->engine())->coinHouses.empty());
}

}  // namespace

namespace {

// Taps `target` until `caught` holds, as a player would tap again.
bool TapUntil(TestGame& game, const std::string& target, const std::function<bool()>& caught) {
    // The condition is tested before each tap, so nothing is tapped once it holds, and again at
    // the end, so a success on the hundredth tap still counts.
    for (int i = 0; i < 100 && !caught(); ++i) game.Run("tap " + target + "\nstep 5");
    return caught();
}

// Each catch pays 1.15 to the power of the location's count of that kind, carried on from the
// save, times the location's income factor, prestige and the kind's base (25 a balloon, 500 the
// offer of an advertising one, 30 a coin); every fourth balloon is an advertising one. The new
// counts survive a relaunch.
TEST(BalloonTest, CatchesPayByTheSavedCountsWhichSurviveARelaunch) {
    // Only the last case reaches a multiple of four with its next balloon, 7 + 1 = 8, and so
    // checks the offer; the others come to 11, 7 and 43 and are paid on the catch.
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
        // The expected pay is computed in double while the reward works in float, so the checks
        // below compare the ratio with 1 within 1e-5 instead of asking for equality.
        auto pay = [&](int32_t count, double base) { return std::pow(1.15, count) * scale * base; };

        Balloon* balloon = WaitForBalloon(game);
        ASSERT_NE(balloon, nullptr);
        bool advertising = (c.balloons + 1) % 4 == 0;
        EXPECT_EQ(balloon->isRV, advertising);
        double money = player.moneyAmount;
        balloon->Catch();  // its tap; the touch path is pinned above
        game.Run("step 1");
        EXPECT_EQ(player.balloons, c.balloons + 1);
        // Catching an advertising balloon moves no money, so the amount on offer is checked in
        // place of a payment.
        if (advertising)
            EXPECT_NEAR(mc->ballonRVReward / pay(c.balloons + 1, 500), 1, 1e-5);
        else
            EXPECT_NEAR((player.moneyAmount - money) / pay(c.balloons + 1, 25), 1, 1e-5);
        game.Run("back");  // declines an offer

        for (int i = 0; i < 400 && Coins(game).empty(); ++i) game.Run("wait 0.1");
        ASSERT_FALSE(Coins(game).empty());
        // Money is read afresh so that the balloon's pay does not count towards the coin's.
        money = player.moneyAmount;
        ASSERT_TRUE(TapUntil(game, "coin", [&] { return player.bonusCoins > c.coins; }));
        EXPECT_NEAR((player.moneyAmount - money) / pay(c.coins + 1, 30), 1, 1e-5);

        game.Run("restart\nstep 2");
        // The player data is fetched again through the static pointer, since the reference taken
        // above dates from before the restart.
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

// A crossing's middle lies anywhere in the flight area, up to its edges, and its heading is
// any whole degree.
TEST(BalloonTest, ACrossingsMiddleAndHeadingReachTheEdgesOfTheirRanges) {
    auto game = Scene(1, 6);
    Balloon* balloon = WaitForBalloon(*game);
    ASSERT_NE(balloon, nullptr);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    std::set<int> headings;
    for (int i = 0; i < 4000; ++i) {
        balloon->Spawn(false);
        engine::Vec3 from = balloon->node().WorldPosition();
        engine::Vec3 centre = (from + balloon->target) * 0.5f;
        minX = std::min(minX, centre.x), maxX = std::max(maxX, centre.x);
        minZ = std::min(minZ, centre.z), maxZ = std::max(maxZ, centre.z);
        engine::Vec3 away = from - centre;
        double degrees = std::atan2(-away.x, away.z) * 180 / std::acos(-1.0);
        headings.insert((static_cast<int>(std::lround(degrees)) + 360) % 360);
    }
    // The flight area is x -29 to -7 and z -6 to 40; 4000 draws leave no wider gap at an end.
    const float edge = 0.1f;
    EXPECT_NEAR(minX, -29 + edge / 2, edge / 2 + 0.01f);
    EXPECT_NEAR(maxX, -7 - edge / 2, edge / 2 + 0.01f);
    EXPECT_NEAR(minZ, -6 + edge / 2, edge / 2 + 0.01f);
    EXPECT_NEAR(maxZ, 40 - edge / 2, edge / 2 + 0.01f);
    EXPECT_EQ(headings.size(), 360u);
}

}  // namespace
