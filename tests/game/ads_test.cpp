/*
 * Plays the game's factory scene through its advertisement flows and checks the reported events,
 * the rewards, the sound pause and what holds an interstitial back. AdScene starts a game from a
 * prepared save; a test then requests a video through MainController or SDKManager and moves
 * loads, the ad on screen and time along with text commands passed to Run. AdEvents empties the
 * game's event list, so each call covers what was reported since the last one and the place of
 * these calls matters. Game state is read through static pointers that follow the current game, so
 * they are looked up again after each AdScene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/ads/sdk_manager.h"
#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/sound/audio_controller.h"
#include "game/ui/game_gui.h"
#include "tests/support/test_game.h"

namespace {

using game::GameData;
using game::MainController;
using game::PlayerData;
using game::SDKManager;
using testing_support::TestGame;

// One advertisement event: its name and its own four parameters.
struct AdEvent {
    std::string name, type, placement, result;
    // Lets the tests compare whole event lists at once, so a missing, extra or misplaced event
    // fails as surely as a wrong parameter.
    bool operator==(const AdEvent&) const = default;
};

// GoogleTest prints a value through this when it finds the operator in the type's own namespace; a
// failed comparison then shows readable events.
std::ostream& operator<<(std::ostream& out, const AdEvent& e) {
    return out << e.name << "(" << e.type << ", " << e.placement << ", " << e.result << ")";
}

// The events since the last call, advertisement events in their own form and the others
// by name only.
std::vector<AdEvent> AdEvents(TestGame& game) {
    std::vector<AdEvent> events;
    for (auto& e : game.Events()) {
        std::string name = e["name"];
        // rfind with position 0 can match at the very start alone, which makes this a prefix test.
        if (name.rfind("video_ads_", 0) == 0)
            events.push_back(
                {name, e["params"]["ad_type"], e["params"]["placement"], e["params"]["result"]});
        else if (name != "technical" && name != "air_balloon")  // balloons come by themselves
            events.push_back({name, "", "", ""});
    }
    return events;
}

AdEvent Rewarded(const char* name, const std::string& placement, const char* result) {
    return {name, "rewarded", placement, result};
}
// The placement is fixed because the timed interstitial is reported under this single one.
AdEvent Interstitial(const char* name, const char* result) {
    return {name, "interstitial", "each_3_min", result};
}
// What a request reports when a video is ready: first that one is available, then that it started.
// The outcome follows later as a separate video_ads_watch event.
std::vector<AdEvent> Shown(const std::string& placement) {
    return {Rewarded("video_ads_available", placement, "success"),
            Rewarded("video_ads_started", placement, "start")};
}

// The factory scene of a save with `tutorial` steps done on `location`, money to spare and,
// when `awaySeconds` > 0, an exit time that long ago (the welcome-back popup).
std::unique_ptr<TestGame> AdScene(int tutorial = 6, int location = 0, int awaySeconds = 0) {
    // Fills the save before the game starts, so the scene comes up in the wanted state instead of
    // being changed afterwards.
    auto game = std::make_unique<TestGame>([=](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{tutorial});
        save.Save("currentLevel", int32_t{location});
        save.Save("isActiveFactory", true);
        save.Save("moneyAmount", 1000.0);
        if (awaySeconds > 0) {
            platform::DateTime start;
            std::string text = "2026-06-01T12:00:00";
            platform::DateTime::FromIso(text, start);
            // With awaySeconds 600 the exit time is ten minutes before the moment above. That
            // moment has to agree with the clock the test game starts on, because the offline
            // reward is checked to the second.
            save.Save("exitTime", start.PlusSeconds(-awaySeconds));
        }
    });
    game->Run("step 2");
    // Throws away what start-up reported, so the first AdEvents call of a test begins with an
    // empty list.
    game->Events();
    return game;
}

MainController& Controller() {
    // A cast to a reference throws std::bad_cast when the scene has another kind of controller, so
    // a wrong scene fails here and not through a null pointer later.
    return dynamic_cast<MainController&>(*SDKManager::sdkManager->mainController);
}

TEST(RewardedAdTest, NotReadyAnswersNotAvailableAndNothingElse) {
    auto game = AdScene();
    // No ad has been made ready, so the requests below have nothing to show. No step runs before
    // the second dump either, which is why whole sections can be compared without allowing for
    // clocks that moved.
    auto before = game->Dump();
    SDKManager& ads = *SDKManager::sdkManager;
    Controller().SpeedUpRV();
    Controller().MoneyUpRV();
    Controller().MoneyBtnRV();
    Controller().WelcomeRV();
    Controller().BalloonRV();
    ads.UpgradeShopManagerRV();
    ads.UpgradeManagerRV(3);
    EXPECT_EQ(ads.noticeText, "No video right now");
    std::vector<AdEvent> expected;
    // Listed in the order of the calls above, since the comparison is by position.
    for (const char* placement : {"speed_up_0", "money_up_0", "money_btn", "offline_earning",
                                  "lucky_balloon", "upgrade_shop_manager_1", "upgrade_manager_3"})
        expected.push_back(Rewarded("video_ads_available", placement, "not_available"));
    EXPECT_EQ(AdEvents(*game), expected);
    auto after = game->Dump();
    for (const char* part : {"playerData", "gameData", "ads"})
        EXPECT_EQ(after[part], before[part]) << part;
    // A refused request must leave the idle state as it was: no video started and type -1. Had the
    // hold stayed on, interstitials would be kept back with no video to end it.
    EXPECT_FALSE(ads.RVstarted);
    EXPECT_EQ(ads.adsType, -1);
    EXPECT_FALSE(game->engine().audioPaused);
    // The notice goes by itself.
    game->Run("wait 3");
    EXPECT_EQ(ads.noticeText, "");
}

// Each placement, watched to the end, pays its own reward once.
TEST(RewardedAdTest, EveryPlacementPaysItsRewardOnce) {
    struct Case {
        const char* placement;
        // Makes the request and sets up whatever the placement needs beyond AdScene.
        std::function<void()> start;
        std::function<void(TestGame&)> check;  // right after the reward
        int awaySeconds = 0;
    };
    // The balance just before the request, captured by reference in the checks. The loop sets it
    // anew for each case, so it must be declared before the table and outlive it.
    double money = 0;
    std::vector<Case> cases = {
        {"speed_up_0", [] { Controller().SpeedUpRV(); },
         [](TestGame& g) {
             EXPECT_EQ(GameData::gameData->speedUp, 2);
             EXPECT_EQ(GameData::gameData->speedUpAmount, 1);
             // Exactly 180 because the check runs right after the reward, before a step takes time
             // off the boost.
             EXPECT_EQ(g.Dump()["gameData"]["speedUpTimer"], 180.0);
         }},
        {"money_up_0", [] { Controller().MoneyUpRV(); },
         [](TestGame& g) {
             EXPECT_EQ(GameData::gameData->moneyUp, 2);
             EXPECT_EQ(g.Dump()["gameData"]["moneyUpTimer"], 180.0);
             // The HUD shows the boosted delivery money at once.
             EXPECT_EQ(Controller().gameGUI->deliveryMoneyText->text, "$10/<sprite index=0>");
         }},
        // Office price 5 × income 1 × 2 trucks × capacity 1 × moneyUp 1 × 50; a boost that
        // starts while the video plays does not change the amount fixed at the request.
        {"money_btn",
         [] {
             Controller().MoneyBtnRV();
             // If the amount were worked out at the reward, this would make it 5 × 1 × 2 × 1 × 3 ×
             // 50 = 1500 instead of 500.
             GameData::gameData->moneyUp = 3;
         },
         [&](TestGame&) { EXPECT_EQ(PlayerData::playerData->moneyAmount, money + 500); }},
        {"lucky_balloon",
         [] {
             MainController& c = Controller();
             // The balloon offer is staged by hand instead of waiting for one to come. The reward
             // of 123.5 has an exact binary form, so the sum can be compared without a tolerance.
             c.isBalloon = true;
             c.ballonRVReward = 123.5;
             c.RVBalloonPopup = c.gameGUI->welcomePanel;  // any popup of the scene
             c.RVBalloonPopup->SetActive(true);
             c.BalloonRV();
         },
         [&](TestGame&) {
             MainController& c = Controller();
             EXPECT_EQ(PlayerData::playerData->moneyAmount, money + 123.5);
             EXPECT_FALSE(c.isBalloon);
             EXPECT_FALSE(c.RVBalloonPopup->activeSelf());
             // The wait for the next balloon is drawn at random, so the test pins its range, 5 to
             // 14, and that it is a whole number.
             EXPECT_GE(c.timeToBalloon, 5);
             EXPECT_LE(c.timeToBalloon, 14);
             EXPECT_EQ(c.timeToBalloon, std::floor(c.timeToBalloon));
         }},
        {"upgrade_shop_manager_1", [] { SDKManager::sdkManager->UpgradeShopManagerRV(); },
         [](TestGame& g) {
             EXPECT_EQ(PlayerData::playerData->shopManagerLevel, 2);
             // The new level has to be in the save as well as in memory right after the reward, so
             // it is not lost if the game is closed at once.
             EXPECT_EQ(g.session().save().Get<int32_t>("shopManagerLevel", 0), 2);
         }},
        {"upgrade_manager_0",
         [] {
             // The fresh save owns no factory. It is recorded for the player, switched on,
             // refreshed from the player's data and opened in its panel, and the manager upgrade
             // is requested after that.
             game::Factory& f = *GameData::gameData->factories[0];
             PlayerData::playerData->NewFactory(f.factoryID, f.index);
             f.SetActive(true, true);
             f.RefreshFactoryParams();
             Controller().gameGUI->ShowFactory(&f);
             SDKManager::sdkManager->UpgradeManagerRV(0);
         },
         [](TestGame& g) {
             // The level is held in the player's data, in the factory itself and in the save; the
             // reward has to bring the three to 2 together.
             EXPECT_EQ(PlayerData::playerData->managersLevels[0], 2);
             EXPECT_EQ(GameData::gameData->factories[0]->managerLevel, 2);
             EXPECT_EQ(g.session().save().Get<std::vector<int32_t>>("managersLevels", {})[0], 2);
         }},
        // Ten minutes away with a fresh office: 600 × 1 × 1, paid five times.
        {"offline_earning", [] { Controller().WelcomeRV(); },
         [&](TestGame&) {
             // Ten minutes earn 600, and the video pays 5 × 600 = 3000 on top of the balance taken
             // while the popup was still open.
             EXPECT_EQ(PlayerData::playerData->moneyAmount, money + 5 * 600);
             EXPECT_FALSE(Controller().gameGUI->welcomePanel->activeSelf());
         },
         600},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.placement);
        auto game = AdScene(6, 0, c.awaySeconds);
        // Run returns an empty text when the commands succeed and an error text otherwise, so
        // comparing with "" catches a command that did not work.
        EXPECT_EQ(game->Run("ads ready"), "");
        // Read after loading and before the request, so that only the reward can account for the
        // difference checked later.
        money = PlayerData::playerData->moneyAmount;
        c.start();
        // The step gives the request time to bring the video up. From here until its end the
        // game's sound is paused.
        game->Run("step 1");
        EXPECT_TRUE(game->engine().audioPaused);
        EXPECT_EQ(game->Dump()["ads"]["card"]["type"], "rewarded");
        auto events = AdEvents(*game);
        // Making the factory in the manager case reports its creation. That belongs to the set-up
        // and not to the video, so it is taken out before comparing.
        std::erase_if(events, [](const AdEvent& e) { return e.name == "structure_create"; });
        EXPECT_EQ(events, Shown(c.placement));
        EXPECT_EQ(game->Run("ads reward"), "");
        // Before any further step, as some checks compare timers exactly.
        c.check(*game);
        auto expected = std::vector<AdEvent>{Rewarded("video_ads_watch", c.placement, "watched")};
        // Manager upgrades report a manager event after the video's own, and the offline reward a
        // return_bonus event. Both come second, and the comparison keeps that order.
        if (std::string(c.placement) == "upgrade_manager_0" ||
            std::string(c.placement) == "upgrade_shop_manager_1")
            expected.push_back({"manager", "", "", ""});
        if (std::string(c.placement) == "offline_earning")
            expected.push_back({"return_bonus", "", "", ""});
        EXPECT_EQ(AdEvents(*game), expected);
        // Paid once: nothing more comes, the hold is released and the next video loads.
        auto after = game->Dump()["playerData"];
        game->Run("step 50");
        auto later = game->Dump()["playerData"];
        // The location's play clock runs on; nothing else moves.
        EXPECT_GT(later["locationSeconds"], after["locationSeconds"]);
        // The play clock is removed from both dumps once it is known to have advanced, so
        // everything else in the player's data can be compared as a whole.
        later.erase("locationSeconds");
        after.erase("locationSeconds");
        EXPECT_EQ(later, after);
        EXPECT_TRUE(AdEvents(*game).empty());
        SDKManager& ads = *SDKManager::sdkManager;
        EXPECT_FALSE(ads.RVstarted);
        EXPECT_EQ(ads.adsType, -1);
        EXPECT_FALSE(game->engine().audioPaused);
        EXPECT_TRUE(game->Dump()["ads"]["rewardedLoading"]);
        // The video has left the screen, so a second reward is refused with an error and cannot
        // pay again.
        EXPECT_EQ(game->Run("ads reward"), "error: ads reward: no ad on screen\n");
    }
}

TEST(RewardedAdTest, WelcomeVideoReportsTheSingleAmount) {
    auto game = AdScene(6, 0, 600);
    game->Run("ads ready");
    Controller().WelcomeRV();
    game->Run("step 1\nads reward");
    // Reads the raw events, because AdEvents drops the parameters of return_bonus. The four are
    // available, started, watched and the bonus, hence indexes 2 and 3.
    auto events = game->Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2]["params"]["placement"], "offline_earning");
    EXPECT_EQ(events[3]["name"], "return_bonus");
    EXPECT_EQ(events[3]["params"]["result"], "multiply");
    EXPECT_EQ(events[3]["params"]["multiply"], "5");
    // The report carries the amount before multiplying, 600, with the factor 5 beside it, although
    // 3000 is paid.
    EXPECT_EQ(events[3]["params"]["value"], "600");
}

TEST(RewardedAdTest, WelcomeButtonUnlocksWhenAVideoLoads) {
    auto game = AdScene(6, 0, 600);
    engine::Button& button = *Controller().gameGUI->welcome5xBtn;
    // The popup is already open when the video finishes loading, so the button has to react to the
    // load and not just be set when the popup opens.
    EXPECT_FALSE(button.interactable);
    game->Run("ads ready");
    EXPECT_TRUE(button.interactable);
}

TEST(RewardedAdTest, ClickedThenWatchedReportsTheClickOnceAndStillPays) {
    auto game = AdScene();
    game->Run("ads ready");
    double money = PlayerData::playerData->moneyAmount;
    Controller().MoneyBtnRV();
    EXPECT_EQ(game->Run("step 1\nads click\nads click\nads reward"), "");
    auto expected = Shown("money_btn");
    // One event for two clicks, and it takes the place of "watched": a video that was clicked and
    // then finished reports a single outcome but pays in full.
    expected.push_back(Rewarded("video_ads_watch", "money_btn", "clicked"));
    EXPECT_EQ(AdEvents(*game), expected);
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money + 500);
}

TEST(RewardedAdTest, ClosedEarlyIsCanceledAndPaysNothing) {
    auto game = AdScene();
    game->Run("ads ready");
    MainController& c = Controller();
    // Staged as in the reward table. Nothing here may be used up by closing early, so that the
    // player can try the same offer again.
    c.isBalloon = true;
    c.ballonRVReward = 50;
    c.RVBalloonPopup = c.gameGUI->welcomePanel;
    c.RVBalloonPopup->SetActive(true);
    double money = PlayerData::playerData->moneyAmount;
    c.BalloonRV();
    EXPECT_EQ(game->Run("step 1\nads close"), "");
    auto expected = Shown("lucky_balloon");
    // Closing still reports an outcome, so each started video that was on screen is matched by one
    // video_ads_watch.
    expected.push_back(Rewarded("video_ads_watch", "lucky_balloon", "canceled"));
    EXPECT_EQ(AdEvents(*game), expected);
    EXPECT_EQ(PlayerData::playerData->moneyAmount, money);
    EXPECT_TRUE(c.isBalloon);
    EXPECT_TRUE(c.RVBalloonPopup->activeSelf()) << "the offer stays open";
    EXPECT_FALSE(SDKManager::sdkManager->RVstarted);
    EXPECT_FALSE(game->engine().audioPaused);
}

TEST(RewardedAdTest, NoSoundPlaysWhileAVideoShows) {
    auto game = AdScene();
    game->Run("ads ready");
    engine::AudioSource& source = *game::AudioController::auduiController->audioSource;
    Controller().SpeedUpRV();
    game->Run("step 1");
    // Counted with the video already up, so sounds played while opening it do not disturb the
    // comparison.
    int before = source.playCount;
    game::AudioController::PlaySoundOf(game::SOUND::buyFactory);
    EXPECT_EQ(source.playCount, before);
    game->Run("ads close");
    // The same call now gets through, which shows the silence came from the video and not from the
    // sound itself.
    game::AudioController::PlaySoundOf(game::SOUND::buyFactory);
    EXPECT_EQ(source.playCount, before + 1);
}

// A video that fails to show is followed by its hidden notice: the hold on interstitials and
// the sound pause are released, and nothing is reported as watched or canceled.
TEST(RewardedAdTest, FailedDisplayReleasesTheHoldAndTheSound) {
    auto game = AdScene();
    // Order matters: a video has to be loaded before it can be requested, and failshow then makes
    // the showing itself fail.
    game->Run("ads ready\nads failshow");
    Controller().SpeedUpRV();
    game->Run("step 1");
    SDKManager& ads = *SDKManager::sdkManager;
    EXPECT_FALSE(ads.RVstarted);
    EXPECT_EQ(ads.adsType, -1);
    EXPECT_FALSE(game->engine().audioPaused);
    EXPECT_EQ(GameData::gameData->speedUp, 1);
    // The start is reported at the request, so it stands although the video did not appear; no
    // outcome follows it.
    EXPECT_EQ(AdEvents(*game), Shown("speed_up_0"));
    EXPECT_TRUE(game->Dump()["ads"]["card"].is_null());
    // The next video loads and plays as usual.
    game->Run("ads ready");
    // A second request works only if the failed one released everything. Its reward takes speedUp
    // from 1 to 2.
    Controller().SpeedUpRV();
    game->Run("step 1\nads reward");
    EXPECT_EQ(GameData::gameData->speedUp, 2);
}

TEST(AdLoadingTest, FailedLoadsAreRetriedAfterThreeSeconds) {
    auto game = AdScene();
    // Takes a new dump on each call, so the answer is the state at that moment.
    auto loading = [&](const char* kind) { return game->Dump()["ads"][kind].get<bool>(); };
    game->Run("ads fail");
    EXPECT_FALSE(loading("rewardedLoading"));
    EXPECT_FALSE(loading("interstitialLoading"));
    // 2.9 s and then 0.2 s more bracket the delay: still idle at 2.9, loading again at 3.1.
    game->Run("wait 2.9");
    EXPECT_FALSE(loading("rewardedLoading"));
    game->Run("wait 0.2");
    EXPECT_TRUE(loading("rewardedLoading"));
    EXPECT_TRUE(loading("interstitialLoading"));
    // A fill rate of 0 turns every finished load into a failure, retried the same way.
    game->Run("ads fill 0\nads ready");
    EXPECT_FALSE(loading("rewardedLoading"));
    EXPECT_FALSE(game->Dump()["ads"]["rewardedReady"]);
    // The wait lets the retry begin, the fill rate is restored while it loads, and then the load
    // finishes. The rate counts when a load finishes, so it must be back to 1 before "ads ready".
    game->Run("wait 3.1\nads fill 1\nads ready");
    EXPECT_TRUE(game->Dump()["ads"]["rewardedReady"]);
}

// ---- the timed interstitial ------------------------------------------------------------

int Count(const std::vector<AdEvent>& events, const AdEvent& e) {
    // Used where other events may stand beside the one in question, so the test does not depend on
    // the whole list.
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

// A toast or a popup the interstitial may cover lets it through; any other popup holds it.
TEST(InterstitialTest, PopupsOfTheirOwnHoldItButToastsDoNot) {
    const struct {
        const char* popup;  // a node path under the scene, shown before the ad is due
        bool shows;
    } cases[] = {{"HUD/Notice", true}, {"HUD/WelcomePanel", true}, {"HUD/FactoryPanel", false}};
    for (const auto& c : cases) {
        auto game = AdScene();
        // Shown long before the ad falls due at 180 s and left open, so the popup is what decides
        // whether it comes.
        game->engine().scenes.SceneRoot().Find(c.popup)->SetActive(true);
        game->Run("ads ready\nwait 180.2");
        EXPECT_EQ(Count(AdEvents(*game), Interstitial("video_ads_started", "start")),
                  c.shows ? 1 : 0)
            << c.popup;
    }
}

TEST(InterstitialTest, ShownEveryThreeMinutes) {
    auto game = AdScene();
    // 179.9 s and then 0.2 s more bracket the three minutes from below and above.
    game->Run("ads ready\nwait 179.9");
    EXPECT_TRUE(AdEvents(*game).empty());
    game->Run("wait 0.2");
    EXPECT_EQ(AdEvents(*game), (std::vector<AdEvent>{Interstitial("video_ads_available", "success"),
                                                     Interstitial("video_ads_started", "start")}));
    EXPECT_EQ(game->Dump()["ads"]["card"]["type"], "interstitial");
    EXPECT_TRUE(game->engine().audioPaused);
    EXPECT_TRUE(SDKManager::sdkManager->interStarted);
    game->Run("wait 30");  // no second one while it shows
    EXPECT_TRUE(AdEvents(*game).empty());
    game->Run("ads reward");
    EXPECT_EQ(AdEvents(*game), (std::vector<AdEvent>{Interstitial("video_ads_watch", "watched")}));
    EXPECT_FALSE(game->engine().audioPaused);
    // The time runs from the end of the ad, not from its start. The first one stood for 30 s, so
    // counting from its start would bring the next one 150 s after the reward, well inside this
    // wait.
    game->Run("ads ready\nwait 179.8");
    EXPECT_TRUE(AdEvents(*game).empty());
    game->Run("wait 0.4");
    EXPECT_EQ(Count(AdEvents(*game), Interstitial("video_ads_started", "start")), 1);
}

// How many lines of the game's log read `text`.
long LogLines(TestGame& game, const std::string& text) {
    const auto& lines = game.engine().log.Lines();
    // Compares whole lines. The log keeps a limited number of recent lines in memory, so the count
    // holds as long as the ones in question have not been pushed out.
    return std::count(lines.begin(), lines.end(), text);
}

TEST(InterstitialTest, NotReadyWhenDueIsReportedOncePerDueAdWhileTriedOnEveryStep) {
    auto game = AdScene();
    // Without "ads ready" no load finishes, so the ad falls due with nothing to show.
    game->Run("wait 180.1");
    EXPECT_EQ(AdEvents(*game),
              (std::vector<AdEvent>{Interstitial("video_ads_available", "not_available")}));
    EXPECT_EQ(LogLines(*game, "Show inter ad"), 1);
    // A minute of further tries adds neither an event nor a log line; otherwise every step would
    // report the same missing ad.
    game->Run("wait 60");
    EXPECT_TRUE(AdEvents(*game).empty());
    EXPECT_EQ(LogLines(*game, "Show inter ad"), 1);
    // Still tried on every step: the first step with a filled ad shows it.
    game->Run("ads ready");
    EXPECT_EQ(Count(AdEvents(*game), Interstitial("video_ads_started", "start")), 1);
    // The next one that cannot be filled is told again, once.
    game->Run("ads reward");
    EXPECT_EQ(AdEvents(*game), (std::vector<AdEvent>{Interstitial("video_ads_watch", "watched")}));
    // The three minutes start again with the ad just watched, and the report is allowed again when
    // the next one falls due without a filled ad. The log line therefore appears twice in total,
    // once per due ad.
    game->Run("wait 179.8");
    EXPECT_TRUE(AdEvents(*game).empty());
    game->Run("wait 30");
    EXPECT_EQ(AdEvents(*game),
              (std::vector<AdEvent>{Interstitial("video_ads_available", "not_available")}));
    EXPECT_EQ(LogLines(*game, "Show inter ad"), 2);
}

TEST(InterstitialTest, AWatchedVideoPutsItOffForThreeMinutes) {
    auto game = AdScene();
    // The interstitial is loaded and 80 s from due when the video begins, so its absence during
    // the next 179.8 s comes from the restarted clock and not from a missing ad.
    game->Run("ads ready\nwait 100");
    Controller().SpeedUpRV();
    game->Run("step 1\nads reward\nwait 179.8");
    EXPECT_EQ(Count(AdEvents(*game), Interstitial("video_ads_started", "start")), 0);
    game->Run("wait 0.4");
    EXPECT_EQ(Count(AdEvents(*game), Interstitial("video_ads_started", "start")), 1);
}

// What holds the interstitial back, and that it comes once the hold ends.
TEST(InterstitialTest, HeldBackByPanelsVideosAndTheRatingPopup) {
    // start puts the hold on ten seconds before the ad is due, and end takes it off again.
    struct Case {
        const char* hold;
        std::function<void()> start, end;
    };
    std::vector<Case> cases = {
        {"factory panel", [] { Controller().gameGUI->isFactoryOpen = true; },
         [] {
             Controller().gameGUI->isFactoryOpen = false;
             // Clearing the flag stands for the closed panel, and PopupClosed tells the controller
             // about it, as the office case below does too.
             Controller().PopupClosed();
         }},
        {"office panel", [] { Controller().gameGUI->isShopOpen = true; },
         [] {
             Controller().gameGUI->isShopOpen = false;
             Controller().PopupClosed();
         }},
        {"rating popup", [] { SDKManager::sdkManager->isRateUsOpen = true; },
         [] { SDKManager::sdkManager->isRateUsOpen = false; }},
        {"rewarded video", [] { Controller().MoneyUpRV(); },
         [] { SDKManager::sdkManager->ShowAd(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.hold);
        auto game = AdScene();
        game->Run("ads ready\nwait 170");
        c.start();
        // This passes the due time by ten seconds. Neither result may be reported, so a held ad is
        // not even tried, unlike one that is due but not loaded.
        game->Run("wait 20");
        auto held = AdEvents(*game);
        EXPECT_EQ(Count(held, Interstitial("video_ads_available", "success")), 0);
        EXPECT_EQ(Count(held, Interstitial("video_ads_available", "not_available")), 0);
        // The video has to leave the screen before its hold can end. The events up to this point
        // are then dropped, so the count below sees an ad that came after the release.
        if (std::string(c.hold) == "rewarded video") game->Run("ads close");
        game->Events();
        c.end();
        // One step is enough because the three minutes ran out during the hold; the ad does not
        // wait for another full round.
        game->Run("step 1");
        EXPECT_EQ(Count(AdEvents(*game), Interstitial("video_ads_started", "start")), 1);
    }
}

TEST(InterstitialTest, WaitsForTheTutorialOnTheFirstLocationOnly) {
    struct Case {
        int tutorial, location;
        bool runs;
    };
    // On the first location step 3 waits and step 4 runs, which fixes the threshold. Later
    // locations run at any step, even 0.
    for (Case c : {Case{3, 0, false}, Case{4, 0, true}, Case{0, 1, true}, Case{3, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.tutorial) + " on " + std::to_string(c.location));
        auto game = AdScene(c.tutorial, c.location);
        game->Run("ads ready\nwait 190");
        // Shows that the clock itself stands still during the tutorial. If it ran and just held
        // the ad, one would appear the moment the tutorial ended.
        EXPECT_EQ(SDKManager::sdkManager->adsTimer > 0, c.runs);
        EXPECT_EQ(Count(AdEvents(*game), Interstitial("video_ads_started", "start")),
                  c.runs ? 1 : 0);
    }
}

// ---- start-up ------------------------------------------------------------------------

TEST(AdStartTest, ServicesStartInOrderOnceInitialised) {
    TestGame game;
    // Nothing is activated by building the game; the services come up during the first steps.
    EXPECT_FALSE(game.session().analytics().Activated());
    game.Run("step 2");
    EXPECT_TRUE(game.session().ads().Initialized());
    EXPECT_TRUE(game.session().ads().SdkKeySet());
    EXPECT_TRUE(game.session().analytics().Activated());
    EXPECT_EQ(game.session().analytics().SessionTimeoutSeconds(), 300);
    EXPECT_TRUE(game.session().attribution().Started());
    // The manager itself is registered to receive the attribution answers, so it must exist before
    // that service starts.
    EXPECT_EQ(game.session().attribution().Receiver(), SDKManager::sdkManager);
    EXPECT_TRUE(game.session().ads().BannerCreated());
    // An alpha of 0 makes the banner's background fully transparent.
    EXPECT_EQ(game.session().ads().BannerBackground().a, 0);
    // Both kinds of ad begin loading at start-up, before anything asks for one.
    EXPECT_TRUE(game.session().ads().Loading(true));
    EXPECT_TRUE(game.session().ads().Loading(false));
}

TEST(AdStartTest, ConsentPopupShowsOnlyWhenConsentAppliesAndIsNotGiven) {
    struct Case {
        const char* consent;
        bool accepted;
        bool shown;
    };
    for (Case c : {Case{"applies", false, true}, Case{"applies", true, false},
                   Case{"does_not_apply", false, false}, Case{"unknown", false, false}}) {
        SCOPED_TRACE(std::string(c.consent) + (c.accepted ? " accepted" : ""));
        // Set before the game is built, so that it is in place when start-up looks at it. The
        // environment belongs to the whole process, so it is removed again right after, or later
        // tests would inherit it.
        setenv("CARGOTOWN_ADS_CONSENT", c.consent, 1);
        TestGame game([&](platform::SaveStore& save) {
            // Saved only when accepted, so the other cases also cover a save that has no such
            // entry.
            if (c.accepted) save.Save("gdprAccepted", true);
        });
        unsetenv("CARGOTOWN_ADS_CONSENT");
        engine::Node popup(game.engine(), "TermsPopup");
        popup.SetActive(false);
        // Replaces the manager's popup with a hidden node owned by this test, whose visibility can
        // then be read directly.
        SDKManager::sdkManager->termsPopup = &popup;
        game.Run("step 2");
        EXPECT_EQ(popup.activeSelf(), c.shown);
        // Consent follows what the player accepted. It stays false where consent does not apply,
        // even though no popup is shown there.
        EXPECT_EQ(game.session().ads().HasUserConsent(), c.accepted);
        // The popup is declared after the game and so destroyed before it; without this the
        // manager would be left pointing at a dead node while the game shuts down.
        SDKManager::sdkManager->termsPopup = nullptr;
    }
}

}  // namespace
