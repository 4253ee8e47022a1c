#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "render/quality_governor.h"

namespace {

using render::QualityGovernor;
using render::RenderQuality;

constexpr double kBudget = 1.0 / 60;

// Feeds `seconds` of frames, each `frame` long; returns the qualities it changed to.
std::vector<std::string> Feed(QualityGovernor& governor, double frame, double seconds) {
    std::vector<std::string> changes;
    for (double t = 0; t < seconds; t += frame)
        if (governor.AddFrame(frame))
            changes.push_back(render::DescribeQuality(governor.current()));
    return changes;
}

// Long frames take the quality down one step per window: the shadow map shrinks, shadows go,
// then the resolution, and it stops at the floor however long the frames stay slow.
TEST(QualityGovernorTest, SlowFramesLowerTheQualityStepByStepDownToTheFloor) {
    QualityGovernor governor(RenderQuality{});
    EXPECT_EQ(
        Feed(governor, 1.0 / 20, 60),
        (std::vector<std::string>{"shadows 1024, resolution 100%", "shadows 512, resolution 100%",
                                  "no shadows, resolution 100%", "no shadows, resolution 85%",
                                  "no shadows, resolution 70%"}));
    EXPECT_TRUE(governor.AtFloor());
    EXPECT_EQ(Feed(governor, 1.0, 600), std::vector<std::string>{});
    // A start without shadows has only the resolution to give.
    QualityGovernor plain(RenderQuality{false, 2048, 1});
    EXPECT_EQ(Feed(plain, 1.0 / 20, 60), (std::vector<std::string>{"no shadows, resolution 85%",
                                                                   "no shadows, resolution 70%"}));
}

// The average over a few seconds decides, not single frames: a hitch, frames at the budget or a
// little above it leave the quality alone; a window's worth of slow frames does not wait longer.
TEST(QualityGovernorTest, OnlyASustainedAverageAboveTheBudgetLowersIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> feed;  // frame length, for how long
        size_t step;
    };
    const Case cases[] = {
        {"frames at the budget", {{kBudget, 30}}, 0},
        {"frames a little over the budget", {{kBudget * 1.15, 30}}, 0},
        {"a third-of-a-second hitch among good frames",
         {{kBudget, 5}, {0.3, 0.3}, {kBudget, 10}},
         0},
        {"slow frames for less than a window", {{kBudget * 2, 2.5}}, 0},
        {"slow frames for one window", {{kBudget * 2, 3.05}}, 1},
    };
    for (const Case& c : cases) {
        QualityGovernor governor(RenderQuality{});
        for (auto [frame, seconds] : c.feed) Feed(governor, frame, seconds);
        EXPECT_EQ(governor.Step(), c.step) << c.what;
    }
}

// Short frames raise it again only after a long calm, and a step that runs long again right
// after a raise is given up: the quality settles instead of swinging.
TEST(QualityGovernorTest, RaisingWaitsLongerAndAStepThatFailsTwiceStaysLowered) {
    QualityGovernor governor(RenderQuality{});
    Feed(governor, kBudget * 2, 3.05);
    ASSERT_EQ(governor.Step(), 1u);
    // Frames at half the budget: not within one window, but after three.
    Feed(governor, kBudget / 2, 5);
    EXPECT_EQ(governor.Step(), 1u);
    Feed(governor, kBudget / 2, 5);
    EXPECT_EQ(governor.Step(), 0u);
    // Slow again at the top: down, and from now on it stays there.
    Feed(governor, kBudget * 2, 3.05);
    EXPECT_EQ(governor.Step(), 1u);
    Feed(governor, kBudget / 2, 60);
    EXPECT_EQ(governor.Step(), 1u);
    // Frames between the two thresholds move nothing either way.
    QualityGovernor middle(RenderQuality{});
    Feed(middle, kBudget * 2, 3.05);
    Feed(middle, kBudget * 0.9, 60);
    EXPECT_EQ(middle.Step(), 1u);
}

// Nonsense from a broken timer is ignored rather than read as a slow frame.
TEST(QualityGovernorTest, ABrokenTimerChangesNothing) {
    QualityGovernor governor(RenderQuality{});
    for (double bad :
         {-1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        for (int i = 0; i < 1000; ++i) governor.AddFrame(bad);
    EXPECT_EQ(governor.Step(), 0u);
    EXPECT_EQ(governor.Average(), 0);
}

}  // namespace
