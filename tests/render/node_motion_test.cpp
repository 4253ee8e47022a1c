#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/mesh_renderer.h"
#include "game/production/house.h"
#include "render/node_motion.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

float Yaw(const engine::Node& node) {
    engine::Vec3 f = node.WorldRotation().Rotate({0, 0, 1});
    return std::atan2(f.x, f.z) * 57.29578f;
}

float AngleBetween(float a, float b) {
    return std::fabs(std::remainder(a - b, 360.0f));
}

// The nodes whose mesh asks for `motion`, active now.
std::vector<const engine::Node*> WithMotion(engine::Engine& e, const std::string& motion) {
    std::vector<const engine::Node*> nodes;
    for (auto* mesh : e.scenes.SceneRoot().GetComponentsInChildren<engine::MeshRenderer>())
        if (mesh->motion == motion && mesh->node().ActiveInHierarchy())
            nodes.push_back(&mesh->node());
    return nodes;
}

// Trucks on the road, drawn every frame: they bob while they drive, and where their simulated
// heading jumps at a corner the drawn one turns after it within a fraction of a second. With
// reduced motion they drive flat but still turn smoothly.
TEST(NodeMotionTest, TrucksBobWhileDrivingAndTurnSmoothlyAtCorners) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        TestGame game([&](platform::SaveStore& save) {
            save.Save("reducedMotion", reduced);
            save.Save("isActiveFactory", true);
            save.Save("ownFactories", std::vector<int32_t>{0, 1});
            save.Save("tutorialLevel", int32_t{6});
        });
        game.Run("step 2");
        render::NodeMotion motion;
        float highest = 0;
        int corners = 0, lagging = 0, caughtUp = 0;
        std::map<const engine::Node*, std::pair<float, double>> turns;  // yaw before, when
        std::map<const engine::Node*, float> lastYaw;
        for (int frame = 0; frame < 1500; ++frame) {
            game.Run("step 1");
            motion.Update(game.engine());
            double now = game.engine().time;
            for (const engine::Node* truck : WithMotion(game.engine(), "vehicle")) {
                const auto* drawn = motion.VehicleOf(*truck);
                ASSERT_NE(drawn, nullptr);
                highest = std::max(highest, drawn->lift);
                float simulated = Yaw(*truck);
                auto last = lastYaw.find(truck);
                if (last != lastYaw.end() && AngleBetween(last->second, simulated) > 45 &&
                    drawn->moving) {
                    ++corners;
                    lagging += AngleBetween(drawn->yaw, simulated) > 10;
                    turns[truck] = {simulated, now};
                }
                auto turn = turns.find(truck);
                if (turn != turns.end() && now - turn->second.second > 0.5) {
                    caughtUp += AngleBetween(drawn->yaw, simulated) < 1;
                    turns.erase(turn);
                }
                lastYaw[truck] = simulated;
            }
        }
        ASSERT_GT(corners, 3);
        EXPECT_EQ(lagging, corners);
        EXPECT_GT(caughtUp, 0);
        if (reduced)
            EXPECT_EQ(highest, 0);
        else
            EXPECT_GT(highest, render::NodeMotion::kBobHeight * 0.8f);
    }
}

// One delivery short of the first city stage: the delivery finishes the house, whose new stage
// swells past its size and settles. The stages shown as the scene loads never pop, and
// reduced motion pops nothing.
TEST(NodeMotionTest, AHouseThatGrowsAStagePopsOnce) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        TestGame game([&](platform::SaveStore& save) {
            save.Save("reducedMotion", reduced);
            save.Save("isActiveFactory", true);
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("tutorialLevel", int32_t{6});
            save.Save("deliveriesAmount", int32_t{9});
            save.Save("packagesInStock", 4.0f);
        });
        game.Run("step 2");
        render::NodeMotion motion;
        std::map<const engine::Node*, float> largest;
        std::map<const engine::Node*, int> stageAtPop;
        int framesWithoutPop = 0;
        for (int frame = 0; frame < 1500; ++frame) {
            game.Run("step 1");
            motion.Update(game.engine());
            bool popping = false;
            for (const engine::Node* stage : WithMotion(game.engine(), "pop")) {
                float scale = motion.PopScale(*stage);
                if (scale == 1) continue;
                popping = true;
                largest[stage] = std::max(largest[stage], scale);
            }
            if (largest.empty()) ++framesWithoutPop;
            if (!largest.empty() && !popping) break;
        }
        if (reduced) {
            EXPECT_TRUE(largest.empty());
            continue;
        }
        ASSERT_FALSE(largest.empty());
        EXPECT_GT(framesWithoutPop, 10);  // the loaded scene did not pop
        for (auto& [stage, scale] : largest) {
            // A stage of a house, past its own size at the top of the pop.
            EXPECT_NE(stage->parent()->parent()->GetComponent<game::House>(), nullptr);
            EXPECT_GT(scale, 1.02f);
            EXPECT_EQ(motion.PopScale(*stage), 1);
        }
        EXPECT_EQ(game.Dump()["playerData"]["deliveriesAmount"], 10);
    }
}

}  // namespace
