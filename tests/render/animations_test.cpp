#include <gtest/gtest.h>

#include <memory>

#include "game/progression/player_data.h"
#include "render/animations.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

// Animations move with the frames of the engine they follow, with nobody looking in between:
// the first paid delivery rises over its house. Animations that others took over from no
// longer follow, frames go on safely once their followers are gone, and a new game after a
// restart is not followed until it is asked to be.
TEST(AnimationsTest, FollowTheFramesOfTheirEngineWhileTheyLive) {
    TestGame game;
    game.Run("step 1\ntap marker\nstep 2\nclick factory:0/BuyBtn\nstep 2");
    auto animations = std::make_shared<render::Animations>();
    render::Animations::Follow(animations, game.engine());
    EXPECT_TRUE(animations->Follows(game.engine()));
    double before = game::PlayerData::playerData->moneyAmount;
    for (int i = 0; i < 3000 && game::PlayerData::playerData->moneyAmount == before; ++i)
        game.Run("step 1");
    ASSERT_GT(game::PlayerData::playerData->moneyAmount, before) << "no delivery was paid";
    EXPECT_EQ(animations->feedback().Floaters(game.engine().time).size(), 1u);

    auto other = std::make_shared<render::Animations>();
    render::Animations::Follow(other, game.engine());
    EXPECT_FALSE(animations->Follows(game.engine()));
    EXPECT_TRUE(other->Follows(game.engine()));
    other.reset();
    game.Run("step 60");  // frames after the followers are gone
    EXPECT_FALSE(animations->Follows(game.engine()));
    game.Run("restart\nstep 2");
    EXPECT_FALSE(animations->Follows(game.engine()));
}

}  // namespace
