/*
 * Plays through sound, settings, consent and rating by clicking buttons in a whole game, then
 * checks the dump, the live nodes and the save store. Two places hold what is tested: the factory
 * scene with its HUD, and the persistent root, which carries the sound player and the terms popup
 * from scene to scene. Tests that claim something is remembered restart the game inside the same
 * TestGame and look again. The last test drives the panels directly to see which of them hold back
 * an interstitial.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/panel.h"
#include "game/engagement/rate_us.h"
#include "game/ui/audio_controller.h"
#include "game/ui/interstitial_hold.h"
#include "tests/support/dump_fields.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::Widget;

using testing_support::TestGame;

nlohmann::json Audio(TestGame& game) {
    return game.Dump()["audioController"];
}

// Asks for ActiveInHierarchy, so a button under a hidden parent counts as not shown. The button
// must exist under AudioController, because the found node is used without a check.
bool AudioControllerShows(TestGame& game, const std::string& button) {
    return game.engine()
        .scenes.PersistentRoot()
        .Find("AudioController/" + button)
        ->ActiveInHierarchy();
}

// The consent popup, which goes with the ad manager from the first scene on.
engine::Node& TermsPopup(TestGame& game) {
    return *game.engine().scenes.PersistentRoot().Find("SDKManager/TermsPopup");
}

TEST(SoundTest, SoundOffSilencesEffectsAndMusicAndBothSwitchesFollowAcrossARelaunch) {
    TestGame game;
    game.Enter();
    EXPECT_EQ(Audio(game)["sources"]["BgMusic"]["playing"], true);
    EXPECT_EQ(game.Run("click SettingsBtn\nclick settings.soundOffBtn"), "");
    auto audio = Audio(game);
    EXPECT_EQ(audio["isSound"], false);
    EXPECT_EQ(audio["sources"]["BgMusic"]["playing"], false);
    // The panel's pair and the player's own pair both offer to switch sound on again.
    EXPECT_EQ(Widget(game, "settings", "soundOnBtn")["shown"], true);
    EXPECT_EQ(Widget(game, "settings", "soundOffBtn")["shown"], false);
    EXPECT_TRUE(AudioControllerShows(game, "SoundOnBtn"));
    EXPECT_FALSE(AudioControllerShows(game, "SoundOffBtn"));
    // Buying a factory normally plays the coin effect, so a play count of 0 shows that sound off
    // stops effects as well as music.
    game.Run("click CloseSettingsBtn\nclick factory:0/BuyBtn");
    EXPECT_EQ(Audio(game)["sources"]["AudioSource"]["playCount"], 0);

    // The relaunch must take the choice from the save store, and the steps after it must still
    // play no effect.
    game.Run("restart\nstep 2\nclick CollectBtn");
    audio = Audio(game);
    EXPECT_EQ(audio["isSound"], false);
    EXPECT_EQ(audio["sources"]["BgMusic"]["playing"], false);
    EXPECT_EQ(audio["sources"]["AudioSource"]["playCount"], 0);
    EXPECT_TRUE(AudioControllerShows(game, "SoundOnBtn"));
    // Switched on with the player's own button: music back, the effect plays, the panel agrees.
    game.Run("click SoundOnBtn\nclick DebugMoneyBtn\nclick DebugMoneyBtn\nclick factory:1/BuyBtn");
    game.Run("click SettingsBtn");
    audio = Audio(game);
    EXPECT_EQ(audio["isSound"], true);
    EXPECT_EQ(audio["sources"]["BgMusic"]["playing"], true);
    EXPECT_EQ(audio["sources"]["AudioSource"]["lastClip"], "coin");
    EXPECT_TRUE(AudioControllerShows(game, "SoundOffBtn"));
    EXPECT_EQ(Widget(game, "settings", "soundOffBtn")["shown"], true);
    // The fallback is false, so this passes only if true was really stored under the key.
    EXPECT_EQ(game.session().save().Get<bool>("isSound", false), true);

    // The panel's own switch works both ways at once.
    EXPECT_EQ(game.Run("click settings.soundOffBtn\nclick settings.soundOnBtn"), "");
    EXPECT_EQ(Audio(game)["sources"]["BgMusic"]["playing"], true);
    EXPECT_EQ(Widget(game, "settings", "soundOffBtn")["shown"], true);
    EXPECT_TRUE(AudioControllerShows(game, "SoundOffBtn"));
}

TEST(SoundTest, ASecondSoundPlayerRemovesItselfAndEffectsStayOnTheFirst) {
    TestGame game;
    game.Run("step 1");
    // Kept from before the factory scene loads, so that the checks below can tell whether the
    // static pointer still names the same object.
    game::AudioController* first = game::AudioController::auduiController;
    ASSERT_NE(first, nullptr);
    game.Enter();  // the factory scene holds a sound player of its own
    EXPECT_EQ(game::AudioController::auduiController, first);
    // The scene's own player must be gone from the scene tree, and the persistent tree must hold
    // exactly one. Checking both catches a second player that moved instead of removing itself.
    auto players =
        game.engine().scenes.SceneRoot().GetComponentsInChildren<game::AudioController>();
    EXPECT_TRUE(players.empty());
    EXPECT_EQ(game.engine()
                  .scenes.PersistentRoot()
                  .GetComponentsInChildren<game::AudioController>()
                  .size(),
              1u);
    // The effect has to arrive at the first player's source, which shows that the scene change did
    // not cut the game off from it.
    game.Run("click factory:0/BuyBtn");
    EXPECT_EQ(first->audioSource->playCount, 1);
    EXPECT_EQ(first->audioSource->lastClip, "coin");
}

TEST(SoundTest, EachEffectPlaysItsClipOnItsSourceAndNothingOutsideTheSix) {
    TestGame game;
    game.Run("step 1");
    game::AudioController& audio = *game::AudioController::auduiController;
    const struct {
        game::SOUND sound;
        engine::AudioSource* source;
        const char* clip;
    } cases[] = {
        {game::SOUND::buyFactory, audio.audioSource, "coin"},
        {game::SOUND::balloonCatched, audio.audioSource, "pop"},
        {game::SOUND::upgradeFactory, audio.audioSource, "whoosh"},
        {game::SOUND::stepReady, audio.factorySource, "ding"},
        {game::SOUND::factoryReady, audio.popupSource, "levelup"},
        {game::SOUND::levelComplete, audio.popupSource, "fanfare"},
    };
    for (const auto& c : cases) {
        // Several effects share a source, three of them audioSource, so each case compares with
        // the count just before it instead of a fixed number.
        int before = c.source->playCount;
        audio.PlaySound(c.sound);
        EXPECT_EQ(c.source->playCount, before + 1) << c.clip;
        EXPECT_EQ(c.source->lastClip, c.clip);
    }
    // The sum over the three sources is taken before the two invalid values, so an effect played
    // on any of them would change it.
    int total = 0;
    for (auto* source : {audio.audioSource, audio.factorySource, audio.popupSource})
        total += source->playCount;
    // 6 and -1 lie on either side of the six sounds and must be ignored.
    audio.PlaySound(static_cast<game::SOUND>(6));
    audio.PlaySound(static_cast<game::SOUND>(-1));
    EXPECT_EQ(audio.audioSource->playCount + audio.factorySource->playCount +
                  audio.popupSource->playCount,
              total);
}

TEST(SettingsTest, TheRateButtonHidesAfterAFiveStarRatingOnly) {
    for (int rating : {0, 4, 5}) {
        TestGame game([&](platform::SaveStore& save) {
            // Rating 0 stores nothing, so that round covers a player who has no saved rating. The
            // button must show for 0 and 4 and be hidden for 5.
            if (rating) save.Save("ratedRating", int32_t{rating});
        });
        game.Enter();
        game.Run("click SettingsBtn");
        EXPECT_EQ(Widget(game, "settings", "rateUsBtn")["shown"], rating != 5) << rating;
    }
}

TEST(SettingsTest, BothPanelsOpenThePrivacyPolicyPageFromEachLink) {
    TestGame game;
    game.Enter();
    game.Run("click SettingsBtn\nclick TermsBtn\nclick PrivacyPolicyBtn\nclick CloseSettingsBtn");
    // The popup is shown by hand, because its links are wanted here without going through the
    // consent flow.
    TermsPopup(game).SetActive(true);
    game.Run("click ConsentTermsBtn\nclick ConsentPrivacyBtn");
    std::string policy = "https://example.invalid/cargotown/policy";
    // Comparing the whole list checks that the four clicks opened four pages, with none missing or
    // doubled.
    EXPECT_EQ(game.session().openedLinks(),
              (std::vector<std::string>{policy, policy, policy, policy}));
}

TEST(SettingsTest, TheRateButtonOpensABlankRatingPopupForTheSettingsReason) {
    TestGame game;
    game.Enter();
    game.Run("click SettingsBtn\nclick RateUsBtn");
    auto dump = game.Dump();
    EXPECT_EQ(dump["settings"]["shown"], false);
    // The list is compared as a whole, so the settings panel must have closed and the rating popup
    // must be the only one open.
    EXPECT_EQ(dump["panels"], nlohmann::json::array({"RateUsPopup"}));
    auto* rate = game.engine().scenes.SceneRoot().GetComponentInChildren<game::RateUs>();
    EXPECT_EQ(rate->reason, "settings");
}

TEST(SettingsTest, AcceptingTheTermsIsSavedAndSurvivesARelaunch) {
    TestGame game;
    game.Enter();
    // Shows that nothing was stored beforehand, so the consent found later must come from the
    // click on AcceptBtn.
    EXPECT_FALSE(game.session().save().HasKey("gdprAccepted"));
    TermsPopup(game).SetActive(true);
    game.Run("click AcceptBtn");
    EXPECT_EQ(game.Dump()["termsPopup"]["shown"], false);
    EXPECT_TRUE(game.session().ads().HasUserConsent());
    game.Run("restart\nstep 2");
    EXPECT_EQ(game.session().save().Get<bool>("gdprAccepted", false), true);
}

TEST(SettingsTest, WhereConsentAppliesTheMapAsksOnceAndTheAnswerReachesTheAdService) {
    // Set before the game is built and cleared only after the relaunch, so both launches run where
    // consent applies. That way the popup staying away the second time is due to the saved answer.
    setenv("CARGOTOWN_ADS_CONSENT", "applies", 1);
    TestGame game;
    game.Run("step 1\nwait 3");
    EXPECT_EQ(game.Dump()["scene"], "World");
    EXPECT_TRUE(TermsPopup(game).activeSelf());
    // Showing the popup must not count as consent; the ad service gets it only after the click.
    EXPECT_FALSE(game.session().ads().HasUserConsent());
    EXPECT_EQ(game.Run("click AcceptBtn"), "");
    EXPECT_FALSE(TermsPopup(game).activeSelf());
    EXPECT_TRUE(game.session().ads().HasUserConsent());
    game.Run("restart\nstep 1\nwait 3");
    EXPECT_FALSE(TermsPopup(game).activeSelf());
    unsetenv("CARGOTOWN_ADS_CONSENT");
}

TEST(InterstitialHoldTest, OnlyPanelsTheInterstitialMayCoverLetItThrough) {
    TestGame game;
    game.Enter();
    engine::Engine& e = game.engine();
    engine::Node& hud = *e.scenes.SceneRoot().Find("HUD");
    // The test adds this panel itself. The HUD takes ownership of the node, and the pointer kept
    // here is only borrowed. It is hidden at once so that it does not disturb the cases before its
    // own.
    engine::Node* statistics = hud.AddChild(std::make_unique<engine::Node>(e, "StatisticsPopup"));
    statistics->AddComponent<engine::Panel>();
    statistics->SetActive(false);
    const struct {
        const char* panel;
        bool holds;
    } cases[] = {
        {"Settings", false},     {"LanguagePopup", false},      {"TermsPopup", false},
        {"WelcomePanel", false}, {"LevelCompletePanel", false}, {"FinalTutorial0", false},
        {"FactoryPanel", true},  {"ShopPanel", true},           {"StatisticsPopup", true},
    };
    for (const auto& c : cases) {
        // TermsPopup hangs under the persistent root and not under the HUD, so it needs its own
        // lookup.
        engine::Node* panel =
            std::string(c.panel) == "TermsPopup" ? &TermsPopup(game) : hud.Find(c.panel);
        ASSERT_NE(panel, nullptr) << c.panel;
        // With no panel shown, nothing may hold the interstitial. This also proves that the panel
        // of the previous round no longer counts, so the next result belongs to this panel alone.
        EXPECT_FALSE(game::PanelHoldsInterstitial(e.panels)) << c.panel;
        panel->SetActive(true);
        EXPECT_EQ(game::PanelHoldsInterstitial(e.panels), c.holds) << c.panel;
        // Hidden again for the next round: a FactoryPanel left open would make the check before
        // ShopPanel fail.
        panel->SetActive(false);
    }
}

}  // namespace
