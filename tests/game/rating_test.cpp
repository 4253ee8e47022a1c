/*
 * Plays the rating prompt through in a running game: when a purchase may raise it, what
 * submitting, closing, the back key or a scene change does to it, and which links may be opened.
 * The prompt tests launch with Scene, step to a chosen visit time, buy a factory, then compare the
 * popup with the save, the player data and the analytics. Run returns an empty string when its
 * commands succeed and a message when one is refused. Events hands over what was sent since the
 * last call, so a test calls it once before the step it measures.
 */
#include <gtest/gtest.h>

#include "game/ads/sdk_manager.h"
#include "game/engagement/rate_us.h"
#include "game/location/main_controller.h"
#include "game/progression/player_data.h"
#include "game/ui/game_gui.h"
#include "platform/link_opener.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using game::MainController;
using game::PlayerData;
using game::SDKManager;
using testing_support::FindOne;
using testing_support::TestGame;

const char* const kStorePage = "market://details?id=invalid.placeholder.cargotown";

// A save past the tutorial on the second location, rich enough to buy any factory.
std::unique_ptr<TestGame> Scene(const std::function<void(platform::SaveStore&)>& more = {}) {
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("currentLevel", int32_t{1});
        save.Save("tutorialLevel", int32_t{6});
        save.Save("moneyAmount", 1e9);
        save.Save("isActiveFactory", true);
        // Runs after the defaults, so a caller's value under the same key wins. Calling an empty
        // std::function would throw, hence the check.
        if (more) more(save);
    });
    game->Run("step 2");
    return game;
}

// Looked up on each call, not kept, because a scene load or a restart leaves a different
// controller in place. The result is dereferenced unchecked, so a location has to be loaded.
MainController& Controller(TestGame& game) {
    return *FindOne<MainController>(game.engine());
}

// Stops on the first step at or past the time, so the visit may be slightly later than asked;
// callers leave a margin around the limits they test. A time already passed runs no step.
void RunUntilVisitTime(TestGame& game, float seconds) {
    while (Controller(game).timeFromStart < seconds) game.Run("step 1");
}

// Buys a factory as a moment of success and runs past the prompt's one-second delay. The
// advertisement timer is set just before, as the ad manager would have counted it.
void BuyAndWait(TestGame& game, int factory, float secondsSinceAd = 100) {
    SDKManager::sdkManager->adsTimer = secondsSinceAd;
    EXPECT_EQ(game.Run("click factory:" + std::to_string(factory) + "/BuyBtn"), "");
    game.Run("wait 1.1");
}

bool PopupShown(TestGame& game) {
    return Controller(game).rateUsPopup->node().ActiveInHierarchy();
}

// Takes all waiting events, not just the rating ones, so a second call sees only what was sent in
// between.
std::vector<nlohmann::json> RateEvents(TestGame& game) {
    return testing_support::ParamsOf(game.Events(), "rate_us");
}

TEST(RatingTest, ThePromptWaitsForFourMinutesIntoTheVisitAndAMinuteAfterAnAd) {
    struct Case {
        float buyAt;           // seconds into the visit; the rule checks one second later
        float secondsSinceAd;  // at the purchase; the ad timer runs on through the delay
        bool shown;
    };
    // Each limit is tried from both sides, with the other value well clear of its own. Bought at
    // 238.5 the check falls at 239.5 seconds, short of 240; bought at 239.5 it falls at 240.5. An
    // ad timer of 58.5 has reached 59.5 by then, short of 60, while 61 has reached 62.
    for (Case c : {Case{238.5f, 100, false}, Case{239.5f, 100, true}, Case{300, 58.5f, false},
                   Case{300, 61, true}}) {
        auto game = Scene();
        RunUntilVisitTime(*game, c.buyAt);
        SDKManager::sdkManager->adsTimer = c.secondsSinceAd;
        game->Run("click factory:1/BuyBtn\nwait 0.9");
        EXPECT_FALSE(PopupShown(*game)) << "before the delay, at " << c.buyAt;
        // Together with the 0.9 already waited this makes 1.1 seconds, just past the one-second
        // delay.
        game->Run("wait 0.2");
        EXPECT_EQ(PopupShown(*game), c.shown) << c.buyAt << " " << c.secondsSinceAd;
        EXPECT_EQ(SDKManager::sdkManager->isRateUsOpen, c.shown);
        // The default of 0 covers the refused cases, where the key may not have been written: a
        // prompt that isn't shown must not use up an attempt.
        EXPECT_EQ(game->session().save().Get<int32_t>("rateAttempts", 0), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(game->engine().panels.Top(),
                      Controller(*game).rateUsPopup->node().GetComponent<engine::Panel>());
            EXPECT_EQ(Controller(*game).rateUsPopup->reason, "buy_factory_1");
        }
    }
}

TEST(RatingTest, APromptDueWhileAPanelIsOpenIsDroppedNotPostponed) {
    auto game = Scene();
    RunUntilVisitTime(*game, 250);
    SDKManager::sdkManager->adsTimer = 100;
    // The purchase starts the delay, and the tap opens the factory's panel before the second is
    // over.
    game->Run("click factory:0/BuyBtn\nstep 1\ntap factory:0");
    ASSERT_TRUE(FindOne<game::GameGUI>(game->engine())->isFactoryOpen);
    // The check comes due during the first wait, with the panel still open. The five seconds after
    // closing would reveal a prompt that had only been put off.
    game->Run("wait 1.1\nclick CloseFactoryBtn\nwait 5");
    EXPECT_FALSE(PopupShown(*game));
    EXPECT_EQ(PlayerData::playerData->rateAttempts, 0);
}

TEST(RatingTest, PromptsComeAtLeastADayApartAndAtMostThreeTimes) {
    struct Case {
        int32_t attempts;
        double hoursSinceLast;
        bool shown;
    };
    // With one attempt, 23 hours is too soon and 24 is enough. The last case is two days on, so
    // only the count of three can refuse it.
    for (Case c : {Case{1, 23, false}, Case{1, 24, true}, Case{2, 48, true}, Case{3, 48, false}}) {
        auto game =
            Scene([&](platform::SaveStore& save) { save.Save("rateAttempts", c.attempts); });
        RunUntilVisitTime(*game, 241);
        platform::DateTime now = game->session().engine().Service<platform::Clock>().Now();
        // Counted back from the game's own clock, so it can be written only after launch; 23 hours
        // becomes minus 82800 seconds. No relaunch follows, so the running game has to take the
        // new value into account.
        game->session().save().Save("rateUsTime", now.PlusSeconds(-c.hoursSinceLast * 3600));
        BuyAndWait(*game, 1);
        EXPECT_EQ(PopupShown(*game), c.shown) << c.attempts << " " << c.hoursSinceLast;
        EXPECT_EQ(PlayerData::playerData->rateAttempts, c.attempts + (c.shown ? 1 : 0));
    }
}

TEST(RatingTest, FourStarsAreStoredAndFiveAlsoOpenTheStorePage) {
    for (int32_t stars : {4, 5}) {
        auto game = Scene();
        RunUntilVisitTime(*game, 241);
        BuyAndWait(*game, 1);
        ASSERT_TRUE(PopupShown(*game));
        game::RateUs& popup = *Controller(*game).rateUsPopup;
        EXPECT_NE(game->Run("click SubmitBtn"), "");  // locked until a star is chosen
        EXPECT_EQ(game->Run("click Star" + std::to_string(stars)), "");
        // Stars light up to the chosen one: for 4, indices 0 to 3 are active and index 4 is not.
        for (size_t i = 0; i < popup.stars.size(); ++i)
            EXPECT_EQ(popup.stars[i]->ActiveInHierarchy(), static_cast<int32_t>(i) < stars);
        // Read before submitting and compared after the relaunch, which also shows that submitting
        // leaves the time of the prompt unchanged.
        platform::DateTime promptedAt = *PlayerData::playerData->rateUsTime;
        game->Events();
        EXPECT_EQ(game->Run("click SubmitBtn"), "");
        EXPECT_FALSE(PopupShown(*game));
        EXPECT_FALSE(SDKManager::sdkManager->isRateUsOpen);
        auto events = RateEvents(*game);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["rate_result"], "accept");
        EXPECT_EQ(events[0]["rating"], std::to_string(stars));
        EXPECT_EQ(events[0]["show_reason"], "buy_factory_1");
        EXPECT_TRUE(events[0].contains("location_name"));  // with the shared parameters
        // The whole list is compared, so four stars must open nothing and five exactly one link.
        EXPECT_EQ(game->session().openedLinks(),
                  stars == 5 ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});

        // Every rating key survives a relaunch, and a rated game never asks again.
        game->Run("restart\nstep 2");
        PlayerData& player = *PlayerData::playerData;
        EXPECT_TRUE(player.isRated);
        EXPECT_EQ(player.ratedRating, stars);
        EXPECT_EQ(player.rateAttempts, 1);
        EXPECT_EQ(game->session().save().Get<platform::DateTime>("rateUsTime", {}), promptedAt);
        // 90000 seconds is 25 hours, past the one-day gap, and only one attempt is used. With the
        // visit time and ad timer satisfied again below, the stored rating is the one thing left
        // to hold the prompt back.
        game->Run("clock +90000\nclick CollectBtn");  // the welcome-back popup first
        RunUntilVisitTime(*game, 241);
        // Factory 1 is already owned, so another one has to be bought.
        BuyAndWait(*game, 2);
        EXPECT_FALSE(PopupShown(*game));
    }
}

TEST(RatingTest, ClosingDeclinesWithRatingZeroAndAReopenedPopupStartsBlank) {
    auto game = Scene();
    RunUntilVisitTime(*game, 241);
    BuyAndWait(*game, 1);
    ASSERT_TRUE(PopupShown(*game));
    game->Events();
    // A star is chosen first, to show that closing discards the choice and reports 0, not 3.
    EXPECT_EQ(game->Run("click Star3\nclick RateUsCloseBtn"), "");
    EXPECT_FALSE(PopupShown(*game));
    EXPECT_FALSE(SDKManager::sdkManager->isRateUsOpen);
    auto events = RateEvents(*game);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["rate_result"], "decline");
    EXPECT_EQ(events[0]["rating"], "0");
    EXPECT_FALSE(PlayerData::playerData->isRated);
    EXPECT_EQ(PlayerData::playerData->rateAttempts, 1);

    // The settings screen opens it without counting an attempt.
    game::RateUs& popup = *Controller(*game).rateUsPopup;
    // Refresh clears the three stars left lit above and sets the reason that the event later
    // reports.
    popup.Refresh("settings");
    popup.node().SetActive(true);
    for (engine::Node* star : popup.stars) EXPECT_FALSE(star->ActiveInHierarchy());
    EXPECT_NE(game->Run("click SubmitBtn").find("not interactable"), std::string::npos);
    EXPECT_EQ(game->Run("click Star5\nclick SubmitBtn"), "");
    EXPECT_TRUE(PlayerData::playerData->isRated);
    EXPECT_EQ(PlayerData::playerData->rateAttempts, 1);
    EXPECT_EQ(RateEvents(*game).at(0)["show_reason"], "settings");
}

TEST(RatingTest, TheBackKeyDeclinesAndReleasesTheInterstitial) {
    auto game = Scene();
    RunUntilVisitTime(*game, 241);
    BuyAndWait(*game, 1);
    ASSERT_TRUE(PopupShown(*game));
    game->Events();
    EXPECT_EQ(game->Run("back"), "");
    EXPECT_FALSE(PopupShown(*game));
    EXPECT_FALSE(SDKManager::sdkManager->isRateUsOpen);
    auto events = RateEvents(*game);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["rate_result"], "decline");
}

TEST(RatingTest, LeavingTheSceneWithThePopupOpenReleasesTheInterstitial) {
    auto game = Scene();
    RunUntilVisitTime(*game, 241);
    BuyAndWait(*game, 1);
    ASSERT_TRUE(SDKManager::sdkManager->isRateUsOpen);
    // Neither the submit nor the close button is used here, so the flag has to be cleared by the
    // scene going away; left set, it would go on holding back interstitials.
    game->engine().scenes.Load("World");  // the map goes straight on to the location
    game->Run("step 3");
    EXPECT_FALSE(PopupShown(*game));
    EXPECT_FALSE(SDKManager::sdkManager->isRateUsOpen);
}

TEST(StoreLinkTest, OnlyWebAndStoreAddressesAreHandedToTheOpener) {
    EXPECT_TRUE(platform::IsOpenableLink(game::StoreLink("com.example.game")));
    EXPECT_TRUE(platform::IsOpenableLink("https://example.invalid/policy"));
    // A bare scheme is refused, and so is a web address with a line break in it, although its
    // beginning alone would pass.
    for (const char* bad : {"", "market://", "file:///etc/passwd", "-h", "javascript:alert(1)",
                            "https://example.invalid/\nrm", "; rm -rf ~"})
        EXPECT_FALSE(platform::IsOpenableLink(bad)) << bad;
}

}  // namespace
