/*
 * Drives the world map through scripted input and checks which location it shows, when its marker
 * can be tapped and how the season keys act. Each test builds its own TestGame and steps it before
 * looking up objects, because the scene's nodes exist only once it has started. The scene name in
 * Dump() tells whether a tap entered the factory.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/physics.h"
#include "game/world/world_controller.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::FindOne;
using testing_support::TestGame;

TEST(WorldTest, TheMapShowsTheSavedLocationWithTheMarksBeforeIt) {
    TestGame game([](platform::SaveStore& save) { save.Save("currentLevel", int32_t{3}); });
    game.Run("step 1");
    auto world = game.Dump()["worldController"];
    // Saved location 3 shows only the level at index 3, while the marks at indices 0 to 2 stand
    // for the locations before it.
    EXPECT_EQ(world["levelsShown"], (std::vector<bool>{false, false, false, true, false, false}));
    EXPECT_EQ(world["marksShown"], (std::vector<bool>{true, true, true, false, false, false}));
    auto* controller = FindOne<game::WorldController>(game.engine());
    engine::Vec3 marker = controller->newFactoryBtn->WorldPosition();
    engine::Vec3 mark = controller->factories->Child(3)->WorldPosition();
    // The marker has to sit exactly on the current factory's node, child 3 here.
    EXPECT_EQ(marker, mark);
}

TEST(WorldTest, OnlyATapOnTheMarkerEntersAndNotThroughTheInterface) {
    TestGame game;
    game.Run("step 1");
    auto* controller = FindOne<game::WorldController>(game.engine());
    engine::Camera* camera = game.engine().MainCamera();
    // A tap on empty ground does nothing.
    game.Run("press 5 5\nstep 1\nrelease\nstep 2");
    EXPECT_EQ(game.Dump()["scene"], "World");
    // A button over the marker takes the tap.
    auto pixel = *camera->WorldToScreenPoint(controller->newFactoryBtn->WorldPosition());
    // The scene root takes ownership of the new node; cover is a plain pointer that stays usable
    // while the scene lives.
    engine::Node* cover = game.engine().scenes.SceneRoot().AddChild(
        std::make_unique<engine::Node>(game.engine(), "Cover"));
    auto* button = cover->AddComponent<engine::Button>();
    // With the anchor at the origin, anchoredPosition is the marker's own screen pixel, so the 200
    // by 200 button lies over it.
    button->anchor = {0, 0, 0};
    button->anchoredPosition = {pixel.x, pixel.y, 0};
    button->size = {200, 200, 0};
    game.Run("tap marker\nstep 2");
    EXPECT_EQ(game.Dump()["scene"], "World");
    // The same tap now succeeds, which shows that the button and not a missed aim stopped the one
    // before.
    cover->SetActive(false);
    game.Run("tap marker\nstep 2");
    EXPECT_EQ(game.Dump()["scene"], "FactoryScene");
}

TEST(WorldTest, TheMarkerIsOutOfReachBeyondThreeHundredUnits) {
    TestGame game;
    game.Run("step 1");
    auto* controller = FindOne<game::WorldController>(game.engine());
    engine::Camera* camera = game.engine().MainCamera();
    engine::Vec3 marker = controller->newFactoryBtn->WorldPosition();
    auto pixel = *camera->WorldToScreenPoint(marker);
    // A unit vector from the marker to the camera, so marker + away * d places the camera exactly
    // d units from the marker's centre.
    engine::Vec3 away = (camera->node().WorldPosition() - marker).Normalized();
    // Move the camera back along its line of sight: the marker stays under the same pixel.
    // The marker's surface lies its radius nearer than its centre.
    float radius = controller->newFactoryBtn->GetComponent<engine::SphereCollider>()->radius;
    // Adding the radius leaves 301 units to the surface, just out of reach; the second try leaves
    // 299, just within it.
    camera->node().SetWorldPosition(marker + away * (301 + radius));
    game.Run("press " + std::to_string(pixel.x) + " " + std::to_string(pixel.y) +
             "\nstep 1\nrelease\nstep 2");
    EXPECT_EQ(game.Dump()["scene"], "World");
    camera->node().SetWorldPosition(marker + away * (299 + radius));
    game.Run("press " + std::to_string(pixel.x) + " " + std::to_string(pixel.y) +
             "\nstep 1\nrelease\nstep 2");
    EXPECT_EQ(game.Dump()["scene"], "FactoryScene");
}

TEST(SeasonTest, TheKeysSwitchBetweenSpringAndWinter) {
    TestGame game;
    game.Run("step 1");
    auto* seasons = FindOne<game::Controller>(game.engine());
    auto& input = game.engine().input;
    // Presses and lets go of a key with a step after each, so the game sees the two events in
    // separate frames.
    auto release = [&](char key) {
        input.QueueKey(key, true);
        game.Run("step 1");
        input.QueueKey(key, false);
        game.Run("step 1");
    };
    EXPECT_TRUE(seasons->spring->activeSelf());
    // Choosing the season already shown must leave it on rather than toggle it.
    release('q');
    EXPECT_TRUE(seasons->spring->activeSelf());
    release('e');
    EXPECT_TRUE(seasons->winter->activeSelf());
    EXPECT_FALSE(seasons->spring->activeSelf());
    release('q');
    EXPECT_TRUE(seasons->spring->activeSelf());
}

TEST(LaunchTest, ARestartBeforeAnyStepStartsCleanly) {
    TestGame game;
    // The first restart comes before the game has run a single step, and the second follows at
    // once. Entering the factory afterwards proves that the relaunched game still takes input.
    game.Run("restart\nrestart\nstep 2\ntap marker\nstep 2");
    EXPECT_EQ(game.Dump()["scene"], "FactoryScene");
}

}  // namespace
