/*
 * Checks the timed speed and income boosts and the bonus that builds up from taps, all through a
 * game driven by text commands. The scene tests start from BoostScene, change or read the state
 * behind GameData::gameData, and let time pass with "wait" commands. A "restart" begins a new
 * scene visit, so the tests fetch GameData::gameData again after it instead of using an earlier
 * reference.
 */
#include <gtest/gtest.h>

#include "game/location/main_controller.h"
#include "game/production/tap_speed_btn.h"
#include "game/progression/game_data.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::GameData;
using testing_support::FindOne;
using testing_support::TestGame;

// A factory scene past the tutorial, so that the boost buttons are shown.
std::unique_ptr<TestGame> BoostScene() {
    auto game = std::make_unique<TestGame>([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("isActiveFactory", true);
    });
    game->Run("step 2");
    return game;
}

TEST(TimerTextTest, MinutesAndRoundedSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Minutes and seconds are worked out apart: 119.6 is 1 whole minute and 59.6 seconds, which
    // round to 60 and are not carried over, hence "01:60".
    for (Case c : {Case{180, "03:00"}, Case{59.4f, "00:59"}, Case{119.6f, "01:60"},
                   Case{0.4f, "00:00"}, Case{600, "10:00"}})
        EXPECT_EQ(GameData::TimerText(c.seconds), c.text) << c.seconds;
}

TEST(BoostTest, SpeedBoostsLengthenWithinAVisit) {
    auto game = BoostScene();
    GameData& data = *GameData::gameData;
    EXPECT_TRUE(data.speedUpBtn->activeSelf());
    EXPECT_EQ(data.speedUpOffer->text, "03:00");
    data.SpeedUp();
    EXPECT_EQ(data.speedUp, 2);
    EXPECT_FALSE(data.speedUpBtn->activeSelf());
    EXPECT_TRUE(data.speedUpBlock->activeSelf());
    // The offer already shows the length of the next boost: 3 minutes, then 5, then 7.
    EXPECT_EQ(data.speedUpOffer->text, "05:00");
    // The two waits straddle the end of the 180 second boost: still on at 179.9, over at 180.1.
    game->Run("wait 179.9");
    EXPECT_EQ(data.speedUp, 2);
    game->Run("wait 0.2");
    EXPECT_EQ(data.speedUp, 1);
    EXPECT_TRUE(data.speedUpBtn->activeSelf());
    data.SpeedUp();
    EXPECT_EQ(data.speedUpTimerText->text, "05:00");
    EXPECT_EQ(data.speedUpOffer->text, "07:00");
    game->Run("wait 299.9");
    EXPECT_EQ(data.speedUp, 2);
    game->Run("wait 0.2");
    EXPECT_EQ(data.speedUp, 1);
}

TEST(BoostTest, IncomeBoostsRaiseTheirMultiplier) {
    auto game = BoostScene();
    GameData& data = *GameData::gameData;
    EXPECT_EQ(data.moneyUpMultiplierText->text, "2X");
    // Boost number n multiplies by n + 1 while the label already offers n + 2, so the first gives
    // 2 and shows "3X".
    for (int boost = 1; boost <= 3; ++boost) {
        data.MoneyUp();
        EXPECT_EQ(data.moneyUp, boost + 1);
        EXPECT_EQ(data.moneyUpMultiplierText->text, std::to_string(boost + 2) + "X");
        game->Run("wait 180.1");
        EXPECT_EQ(data.moneyUp, 1);
    }
}

TEST(BoostTest, BoostsEndWithTheSceneVisit) {
    auto game = BoostScene();
    GameData::gameData->SpeedUp();
    GameData::gameData->MoneyUp();
    game->Run("restart\nstep 2");
    EXPECT_EQ(GameData::gameData->speedUp, 1);
    EXPECT_EQ(GameData::gameData->moneyUp, 1);
    EXPECT_EQ(GameData::gameData->speedUpAmount, 0);
}

TEST(TapBonusTest, TapsBuildUpToOneAndARunReportsItsPeakAndLength) {
    auto game = BoostScene();
    GameData& data = *GameData::gameData;
    // Reads away the start-up events, so that the list taken later holds only this run.
    game->Events();
    // 30 taps of 0.04 would make 1.2, more than the cap. The bounds below are loose because the
    // bonus can drain between clicks.
    for (int i = 0; i < 30; ++i) game->Run("click TapSpeedBtn");
    EXPECT_LE(data.tapSpeedUp, 1.0f);
    EXPECT_GT(data.tapSpeedUp, 0.9f);
    // Set to exactly 1 so that the reported peak is 1 + 1, "2.00"; draining it takes 10 of the 11
    // seconds.
    data.tapSpeedUp = 1;
    game->Run("wait 11");
    EXPECT_LE(data.tapSpeedUp, 0.0f);
    std::vector<nlohmann::json> runs;
    for (auto& e : game->Events())
        if (e["name"] == "speed_up") runs.push_back(e);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["params"]["multiplier"], "2.00");
    EXPECT_EQ(runs[0]["params"]["location_level"], 1);
}

TEST(TapBonusTest, ARunThatPeakedAt036Over46SecondsReports136And5) {
    auto game = BoostScene();
    GameData& data = *GameData::gameData;
    game->Events();
    data.tapSpeedUp = 0.2f;
    // One second takes 0.2 down to 0.1, so the run is still going when the bonus is raised. It
    // lasts 1 + 3.6 = 4.6 seconds, reported as "5".
    game->Run("wait 1");
    data.tapSpeedUp = 0.36f;  // a burst of taps mid-run; 3.6 s more to drain
    game->Run("wait 5");
    int runs = 0;
    for (auto& e : game->Events())
        if (e["name"] == "speed_up") {
            ++runs;
            EXPECT_EQ(e["params"]["multiplier"], "1.36");
            EXPECT_EQ(e["params"]["time"], "5");
        }
    EXPECT_EQ(runs, 1);
}

}  // namespace

namespace {

// Each tap adds 0.04 to the bonus up to 1, which doubles every rate; the bonus drains by 0.1 a
// second, and a relaunch starts without it.
TEST(TapBonusTest, EachTapAddsUpToTheCapAndTheBonusDrainsAtATenthASecond) {
    const struct {
        int taps;
        float bonus;
    } cases[] = {{1, 0.04f}, {7, 0.28f}, {24, 0.96f}, {25, 1}, {26, 1}, {40, 1}};
    for (const auto& c : cases) {
        auto game = BoostScene();
        GameData& data = *GameData::gameData;
        auto* controller = FindOne<game::MainController>(game->engine());
        // Called directly, with no command in between, so no game time passes and 7 taps give 0.28
        // undrained.
        for (int i = 0; i < c.taps; ++i) controller->TapTapSpeed();  // the button's action
        EXPECT_NEAR(data.tapSpeedUp, c.bonus, 1e-5) << c.taps;
        EXPECT_NEAR(data.RateFactor(), 1 + c.bonus, 1e-5) << c.taps;
        game->Run("wait 0.2");
        EXPECT_NEAR(data.tapSpeedUp, c.bonus - 0.02f, 1e-4) << c.taps;
        game->Run("restart\nstep 2");
        EXPECT_EQ(GameData::gameData->tapSpeedUp, 0) << c.taps;
    }
}

}  // namespace
