/*
 * Turns reduced motion on in the settings, relaunches into a location and then into the world map,
 * and turns it off again. After each change it compares the engine's flag, the dumped state and
 * the sway angle.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/node_motion.h"
#include "tests/support/dump_fields.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::SettingsShown;

using testing_support::TestGame;

// The settings' motion switch: kept in the save, in force from the first scene of the next
// launch (the world map included), its pill naming the current state, and off again the
// same way.
TEST(ReducedMotionTest, TheSwitchIsSavedAndHoldsFromTheFirstSceneOfTheNextLaunch) {
    TestGame game;
    game.Enter();
    engine::Engine* e = &game.engine();
    EXPECT_FALSE(e->reducedMotion);
    game.Run("click SettingsBtn");
    // The button on show is the one that changes the state: the On button while motion is full,
    // the Off button once it is reduced.
    EXPECT_TRUE(SettingsShown(game.Dump(), "reduceMotionOnBtn"));
    EXPECT_FALSE(SettingsShown(game.Dump(), "reduceMotionOffBtn"));
    EXPECT_EQ(game.Run("click settings.reduceMotionOnBtn"), "");
    EXPECT_TRUE(e->reducedMotion);
    EXPECT_FALSE(SettingsShown(game.Dump(), "reduceMotionOnBtn"));
    EXPECT_TRUE(SettingsShown(game.Dump(), "reduceMotionOffBtn"));
    EXPECT_TRUE(game.session().save().Get<bool>("reducedMotion", false));

    for (const char* scene : {"factory scene", "world map"}) {
        SCOPED_TRACE(scene);
        // Written before the restart, because the launch chooses its scene from this key.
        if (std::string(scene) == "world map") game.session().save().Save("isActiveFactory", false);
        game.Run("restart\nstep 1");
        // The restart replaces the engine, so the old pointer must not be used after it.
        e = &game.engine();
        EXPECT_EQ(game.Dump()["scene"],
                  std::string(scene) == "world map" ? "World" : "FactoryScene");
        EXPECT_TRUE(e->reducedMotion);
        EXPECT_EQ(game.Dump()["playerData"]["reducedMotion"], true);
        game.Run("wait 0.4");
        EXPECT_EQ(render::NodeMotion::SwayAngle(*e), 0);
    }

    game.Enter();
    game.Run("click CollectBtn\nclick SettingsBtn");
    EXPECT_TRUE(SettingsShown(game.Dump(), "reduceMotionOffBtn"));
    EXPECT_EQ(game.Run("click settings.reduceMotionOffBtn"), "");
    EXPECT_FALSE(game.engine().reducedMotion);
    game.Run("restart\nstep 1\nwait 0.4");
    EXPECT_FALSE(game.engine().reducedMotion);
    // The same 0.4 seconds gives a nonzero angle here, so the zeros above come from the switch and
    // not from the moment chosen.
    EXPECT_NE(render::NodeMotion::SwayAngle(game.engine()), 0);
}

}  // namespace
