#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progression/player_data.h"
#include "tests/support/full_disk_vfs.h"
#include "tests/support/test_game.h"

namespace {

using game::PlayerData;
using testing_support::FullDiskVfs;
using testing_support::TestGame;

constexpr double kMoney = 1e6;

// The disk fills up at any point of a factory purchase. Whether the game is relaunched while
// it is still full or after space has come back, the player never has paid for a factory he
// does not own; once there is room the purchase is in the save.
TEST(DiskFullTest, NothingPaidForIsLostWhenTheDiskFillsDuringAPurchase) {
    for (bool freedBeforeRelaunch : {false, true}) {
        for (int room = 0; room <= 4; ++room) {
            FullDiskVfs disk;
            TestGame game([](platform::SaveStore& save) {
                save.Save("isActiveFactory", true);
                save.Save("tutorialLevel", int32_t{6});
                save.Save("moneyAmount", kMoney);
            });
            game.Run("step 2");
            disk.SpaceFor(room);
            ASSERT_EQ(game.Run("click factory:0/BuyBtn"), "") << room;
            double price = kMoney - PlayerData::playerData->moneyAmount;
            ASSERT_GT(price, 0);
            bool failed = !game.session().save().Problem().empty();
            if (failed) {
                EXPECT_NE(game.Dump()["playerData"]["saveProblem"], "") << room;
            }
            if (freedBeforeRelaunch) {
                disk.Free();
                PlayerData::playerData->TutorialSave();  // the next save takes the kept ones along
                EXPECT_EQ(game.Dump()["playerData"]["saveProblem"], "") << room;
            }
            game.Run("restart\nstep 2");
            disk.Free();
            game.Run("restart\nstep 2");
            auto player = game.Dump()["playerData"];
            bool owned = player["ownFactories"] == std::vector<int>{0};
            bool paid = player["moneyAmount"].get<double>() == kMoney - price;
            EXPECT_TRUE(paid || player["moneyAmount"].get<double>() == kMoney) << room;
            EXPECT_EQ(paid, owned) << "room for " << room << " writes; " << player.dump();
            if (freedBeforeRelaunch || !failed) {
                EXPECT_TRUE(paid && owned) << "room for " << room << " writes";
            }
        }
    }
}

}  // namespace
