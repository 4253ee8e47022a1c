/*
 * Drives touches on the town and checks which presses count as taps, which open a panel, and which
 * count as holds, which make a building work. Every test builds its game through
 * OwnedFactoryScene, touches a building by a script command or by a pointer event queued at its
 * projected pixel, then reads the panel flags or IsWorking. A queued event has no effect until a
 * step or a frame runs, so the order is queue, run, check. GameData and PlayerData are reached
 * through static pointers, so a test reads them after its scene has been made.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/effects.h"
#include "game/ads/sdk_manager.h"
#include "game/location/main_controller.h"
#include "game/production/delivery_canvas.h"
#include "game/production/factory.h"
#include "game/production/shop.h"
#include "game/production/tap_speed_btn.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/ui/game_gui.h"
#include "game/ui/hold_ring.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::FindOne;
using testing_support::TestGame;

// Starts a game from a save that owns factory 0 and stands at the given tutorial level, then runs
// two steps so that the scene is up before a test looks anything up in it. References a test takes
// from the scene must not outlive the returned game.
std::unique_ptr<TestGame> OwnedFactoryScene(int tutorialLevel) {
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{tutorialLevel});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
    });
    game->Run("step 2");
    return game;
}

TEST(TouchTest, HoldingAFactoryMakesItWorkUntilTheRelease) {
    auto game = OwnedFactoryScene(6);
    game::Factory& factory = *game::GameData::gameData->factories[0];
    auto& e = game->engine();
    auto pixel = *e.MainCamera()->WorldToScreenPoint(factory.node().WorldPosition());
    const engine::Node& ring = *FindOne<game::HoldRing>(e)->ring;
    // Only the press is queued, so the pointer stays down through both waits until the release
    // command below.
    e.input.QueuePress(pixel.x, pixel.y);
    game->Run("wait 0.2");
    // After 0.2 s the press may still turn out to be a tap, so neither the work nor the ring has
    // begun; at 0.4 s in all, both have.
    EXPECT_FALSE(factory.IsWorking());
    EXPECT_FALSE(ring.activeSelf());
    game->Run("wait 0.2");
    EXPECT_TRUE(factory.IsWorking());
    EXPECT_TRUE(ring.activeSelf());  // the held building shows it
    game->Run("release\nstep 1");
    EXPECT_FALSE(factory.IsWorking());
    EXPECT_FALSE(ring.activeSelf());
}

// The two panels open independently of each other: level 2 lets only the factory open, level 3
// only the office, level 6 both and level 0 neither.
TEST(TouchTest, ATapOpensAPanelOnlyPastItsTutorialStep) {
    struct Case {
        int tutorialLevel;
        bool factoryOpens;
        bool officeOpens;
    };
    for (Case c :
         {Case{0, false, false}, Case{2, true, false}, Case{3, false, true}, Case{6, true, true}}) {
        auto game = OwnedFactoryScene(c.tutorialLevel);
        auto* gui = FindOne<game::GameGUI>(game->engine());
        game->Run("tap factory:0");
        EXPECT_EQ(gui->isFactoryOpen, c.factoryOpens) << c.tutorialLevel;
        // The factory panel is closed first so that the office tap starts from the bare town, as
        // it does in the cases where nothing opened.
        if (gui->isFactoryOpen) gui->CloseFactoryInfo();
        game->Run("tap office");
        EXPECT_EQ(gui->isShopOpen, c.officeOpens) << c.tutorialLevel;
    }
}

TEST(TouchTest, HoldingTheOfficeTriplesItsLoadingOnly) {
    auto game = OwnedFactoryScene(6);
    game::Shop& shop = *FindOne<game::MainController>(game->engine())->shop;
    game::PlayerData::playerData->AddPackages(5);
    // This hold ends with its own release, so the office is idle again afterwards. The queued
    // press below has no release, which lets the work be read in the middle of the hold.
    game->Run("hold office 1");
    EXPECT_FALSE(shop.IsWorking());
    auto& e = game->engine();
    auto pixel = *e.MainCamera()->WorldToScreenPoint(shop.node().WorldPosition());
    e.input.QueuePress(pixel.x, pixel.y);
    game->Run("wait 0.5");
    EXPECT_TRUE(shop.IsWorking());
}

// The node must be one the camera can project, since an empty result is not handled here. The
// pixel fits the camera and screen size of the moment, so take it after changing either.
engine::Vec3 PixelOf(TestGame& game, const engine::Node& node) {
    return *game.engine().MainCamera()->WorldToScreenPoint(node.WorldPosition());
}

// Steps from the second work puff of a building's first load to the third.
int StepsBetweenPuffs(TestGame& game, const engine::ParticleEmitter& puffs) {
    // Counts the steps that end with exactly two puffs out. If the second puff comes in step 40
    // and the third in step 55, steps 40 to 54 count, giving 15. The loop's limit turns a building
    // that never puffs into -1 instead of an endless run.
    int steps = 0;
    for (int i = 0; i < 100000 && puffs.emitted < 3; ++i) {
        game.Run("step 1");
        if (puffs.emitted == 2) ++steps;
    }
    return puffs.emitted >= 3 ? steps : -1;
}

// A held building's work shows: it puffs over its roof as it loads, three times as often.
TEST(TouchTest, AHeldBuildingPuffsThreeTimesAsOftenAsItLoads) {
    for (bool office : {false, true}) {
        int steps[2] = {};
        // Both runs start from a new game, so the puff counter and the load begin alike and only
        // the press differs. The bool also serves as the index: steps[0] is the untouched
        // building, steps[1] the held one.
        for (bool held : {false, true}) {
            auto game = OwnedFactoryScene(6);
            auto& mc = *FindOne<game::MainController>(game->engine());
            // Gives the office goods to load; its puffs are read from the outcome bar, the
            // factory's from its only delivery bar.
            game::PlayerData::playerData->AddPackages(50);
            engine::Node& building =
                office ? mc.shop->node() : game::GameData::gameData->factories[0]->node();
            const game::DeliveryCanvas& bar =
                office ? *mc.shop->deliveryCanvasOutcome
                       : *game::GameData::gameData->factories[0]->deliveryCanvas;
            ASSERT_NE(bar.workPuffs, nullptr);
            if (held) {
                engine::Vec3 at = PixelOf(*game, building);
                game->engine().input.QueuePress(at.x, at.y);
            }
            steps[held] = StepsBetweenPuffs(*game, *bar.workPuffs);
            ASSERT_GT(steps[held], 0) << (office ? "office" : "factory") << " held " << held;
        }
        EXPECT_GE(steps[1], 5);  // long enough for a step's rounding not to matter
        // A held interval can be one step off through rounding, which tripled makes the tolerance
        // of 3. With 15 steps held, 42 to 48 pass for the untouched building.
        EXPECT_NEAR(steps[0], 3 * steps[1], 3) << (office ? "office" : "factory");
    }
}

// Presses at `from`, waits `seconds`, releases at `to`.
void Tap(TestGame& game, engine::Vec3 from, engine::Vec3 to, double seconds) {
    auto& input = game.engine().input;
    input.QueuePress(from.x, from.y);
    // The first step takes in the press and counts as 0.02 s of the total, so 0.18 s becomes one
    // step and a wait of 0.16 s.
    game.Run("step 1\nwait " + std::to_string(seconds - 0.02));
    // The move and the release are queued together and handled in one step, so the pointer has no
    // time to rest at the new place before it lifts.
    input.QueueMove(to.x, to.y);
    input.QueueRelease();
    game.Run("step 1");
}

// The 0.18 s and 0.22 s rows close in on the tap window from both sides. The 0.1 s row is quick
// enough but ends on another building, and the last row is a good tap that tutorial level 3
// refuses.
TEST(TouchTest, OnlyAReleaseWithinTheTapWindowOnTheSameBuildingOpensIt) {
    const struct {
        int tutorialLevel;
        double seconds;
        bool onOffice;  // released over the office instead
        bool opens;
    } cases[] = {{2, 0.18, false, true},
                 {4, 0.18, false, true},
                 {4, 0.22, false, false},
                 {4, 0.1, true, false},
                 {3, 0.18, false, false}};
    for (const auto& c : cases) {
        auto game = OwnedFactoryScene(c.tutorialLevel);
        auto* gui = FindOne<game::GameGUI>(game->engine());
        auto& factory = game::GameData::gameData->factories[0]->node();
        auto& office = FindOne<game::MainController>(game->engine())->shop->node();
        Tap(*game, PixelOf(*game, factory), PixelOf(*game, c.onOffice ? office : factory),
            c.seconds);
        EXPECT_EQ(gui->isFactoryOpen, c.opens) << c.tutorialLevel << " after " << c.seconds << " s";
        EXPECT_FALSE(gui->isShopOpen);
        EXPECT_FALSE(game::GameData::gameData->factories[0]->IsWorking());
    }
}

// One long frame (a hitch, a slow phone) between press and release must not turn a tap into
// a hold: the panel opens and the factory does not start working.
TEST(TouchTest, AReleaseInTheFrameAfterThePressIsATapHoweverLongThatFrame) {
    auto game = OwnedFactoryScene(6);
    auto* gui = FindOne<game::GameGUI>(game->engine());
    game::Factory& factory = *game::GameData::gameData->factories[0];
    auto& e = game->engine();
    engine::Vec3 at = PixelOf(*game, factory.node());
    e.input.QueuePress(at.x, at.y);
    game->Run("step 1");
    e.input.QueueRelease();
    // The engine is driven directly because the script's steps have a set length. The release is
    // already queued when the 0.6 s frame runs, so that frame sees a time well past the tap window
    // together with the release.
    e.FixedStep();
    e.Frame(0.6f);
    EXPECT_TRUE(gui->isFactoryOpen);
    EXPECT_FALSE(factory.IsWorking());
}

TEST(TouchTest, AHoldWorksEveryFrameWhileThePointerStaysNear) {
    auto game = OwnedFactoryScene(6);
    game::Factory& factory = *game::GameData::gameData->factories[0];
    auto& input = game->engine().input;
    engine::Vec3 at = PixelOf(*game, factory.node());
    input.QueuePress(at.x, at.y);
    game->Run("wait 0.5");
    EXPECT_TRUE(factory.IsWorking());
    // Each frame of the hold calls Work again.
    factory.StopWorking();
    game->Run("step 1");
    EXPECT_TRUE(factory.IsWorking());
    // Sixteen pixels from the press is too far and ten is near enough. Going too far only pauses
    // the hold: coming back resumes it without a new press.
    input.QueueMove(at.x + 16, at.y);
    factory.StopWorking();
    game->Run("step 3");
    EXPECT_FALSE(factory.IsWorking());
    input.QueueMove(at.x + 10, at.y);
    game->Run("step 1");
    EXPECT_TRUE(factory.IsWorking());
}

TEST(TouchTest, WorkStopsWhenAPanelOpensMidHold) {
    auto game = OwnedFactoryScene(6);
    game::Factory& factory = *game::GameData::gameData->factories[0];
    auto* gui = FindOne<game::GameGUI>(game->engine());
    engine::Vec3 at = PixelOf(*game, factory.node());
    game->engine().input.QueuePress(at.x, at.y);
    game->Run("wait 0.5");
    ASSERT_TRUE(factory.IsWorking());
    gui->ShowShopParams();
    // No step runs between opening the panel and this check, so the opening itself has to stop the
    // work rather than the next frame.
    EXPECT_FALSE(factory.IsWorking());
    game->Run("release\nstep 1");
    gui->CloseShowInfo();
    // A second with the panel closed would be long enough for a hold that had survived to start
    // the work again.
    game->Run("wait 1");
    EXPECT_FALSE(factory.IsWorking());
}

TEST(TouchTest, AHoldBegunBeforeAnAdIsCancelledAndItsReleaseDoesNothing) {
    auto game = OwnedFactoryScene(6);
    game::Factory& factory = *game::GameData::gameData->factories[0];
    auto* gui = FindOne<game::GameGUI>(game->engine());
    engine::Vec3 at = PixelOf(*game, factory.node());
    game->engine().input.QueuePress(at.x, at.y);
    game->Run("wait 0.5\nads ready\nstep 1");
    ASSERT_TRUE(factory.IsWorking());
    game::SDKManager::sdkManager->SpeedUpRV();
    game->Run("step 1");
    EXPECT_FALSE(factory.IsWorking());
    // The script refuses its own release command while an ad is up, so the release has to be
    // queued on the input directly.
    EXPECT_NE(game->Run("release").find("an ad is on screen"), std::string::npos);
    game->engine().input.QueueRelease();  // the window's own release, dropped under the card
    game->Run("wait 1");
    EXPECT_FALSE(factory.IsWorking());
    game->Run("ads close\nstep 2");
    // With input open again, a hold that had outlived the ad would set the factory working, and a
    // late release taken for a tap would open its panel.
    EXPECT_FALSE(game->engine().input.Blocked());
    EXPECT_FALSE(gui->isFactoryOpen);
    EXPECT_FALSE(factory.IsWorking());
}

TEST(TouchTest, APressOnNothingForgetsABuildingReleasedOverTheInterface) {
    auto game = OwnedFactoryScene(6);
    game::Factory& factory = *game::GameData::gameData->factories[0];
    auto& input = game->engine().input;
    engine::Vec3 at = PixelOf(*game, factory.node());
    input.QueuePress(at.x, at.y);
    game->Run("wait 0.5");
    // Released over the tap button: the world controller does not see the release.
    engine::Vec3 button = FindOne<game::TapSpeedBtn>(game->engine())
                              ->node()
                              .GetComponent<engine::Button>()
                              ->Rect()
                              .Center();
    input.QueueMove(button.x, button.y);
    input.QueueRelease();
    game->Run("step 2");
    // The work goes on after the finger has lifted, because the building is still remembered as
    // held. The next press has to clear it.
    EXPECT_TRUE(factory.IsWorking());
    // The point is a fixed pixel, so it must go on missing every building and button if the
    // camera, screen size or layout changes.
    input.QueuePress(330, 560);  // open ground
    game->Run("step 1\nrelease\nstep 1");
    EXPECT_FALSE(factory.IsWorking());
}

}  // namespace

namespace {

// The widest footprint of a factory's building along the screen, from its centre.
constexpr float kFactoryHalfWidth = 4;

// A tall phone shows the town as wide as a 9:16 one does: every factory whole on the screen,
// and a tap on one still finds it.
TEST(TouchTest, ATallPhoneShowsEveryFactoryWholeAndTapsStillFindThem) {
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}}) {
        auto game = OwnedFactoryScene(6);
        engine::Engine& e = game->engine();
        // The size is set before anything is projected, so the pixels below belong to this screen
        // and can be compared with its width.
        e.screenWidth = width;
        e.screenHeight = height;
        const engine::Camera& camera = *e.MainCamera();
        std::string size = std::to_string(width) + "x" + std::to_string(height);
        for (auto* factory : testing_support::FindAll<game::Factory>(e.scenes.SceneRoot())) {
            engine::Vec3 at = factory->node().WorldPosition();
            for (float side : {-kFactoryHalfWidth, kFactoryHalfWidth}) {
                auto pixel = camera.WorldToScreenPoint(at + engine::Vec3{side, 0, 0});
                // Stops the test before an empty result is read, as a point the camera cannot
                // project has no pixel to compare.
                ASSERT_TRUE(pixel.has_value());
                EXPECT_GE(pixel->x, 0) << factory->node().Path() << " at " << size;
                EXPECT_LE(pixel->x, width) << factory->node().Path() << " at " << size;
            }
        }
        game->Run("tap factory:0");
        EXPECT_NE(e.panels.Top(), nullptr) << size;
    }
    // A 9:16 screen keeps the scene's own field of view.
    auto game = OwnedFactoryScene(6);
    const engine::Camera& camera = *game->engine().MainCamera();
    // The comparison is exact, so at 9:16 the stored angle must come back unchanged, without even
    // a rounding difference. At 1080 by 2340 the ratio falls from 0.5625 to about 0.46, and the
    // vertical angle has to grow to keep the same width in view.
    EXPECT_EQ(camera.VerticalFieldOfView(9.0f / 16.0f), camera.fieldOfView);
    EXPECT_GT(camera.VerticalFieldOfView(1080.0f / 2340.0f), camera.fieldOfView);
}

}  // namespace
