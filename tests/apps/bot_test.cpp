#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "apps/cargotown/bot.h"
#include "engine/build_paths.h"

namespace {

// Location 0 should take a new player between 10 and 20 minutes with the best buying order
// and no ads: shorter and there is nothing to learn, longer and the first session ends first.
constexpr double kFirstLocationMin = 10 * 60;
constexpr double kFirstLocationMax = 20 * 60;
// The whole round to prestige is a few hours; no location is a wall (at most twice the one
// before it), and the best move is never to wait with nothing to buy for longer than this.
constexpr double kPrestigeMin = 2.5 * 3600;
constexpr double kPrestigeMax = 4 * 3600;
constexpr double kGrowthMax = 2;
constexpr double kLongestWait = 3 * 60;

driver::BotRun Play(const std::string& strategy, uint32_t seed, double hours) {
    driver::Options options;
    options.headless = true;
    options.contentDir = engine::build_paths::ContentDir();
    options.seed = seed;
    driver::BotSettings settings;
    settings.strategy = strategy;
    settings.seed = seed;
    settings.hours = hours;
    return driver::RunBot(options, settings);
}

double Milestone(const driver::BotLocation& location, const std::string& what) {
    for (const auto& m : location.milestones)
        if (m.what == what) return m.time - location.start;
    return -1;
}

TEST(BotTest, RoiWithoutAdsFinishesTheFirstLocationWithinTheBand) {
    for (uint32_t seed : {1u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        driver::BotRun run = Play("roi", seed, 0.75);
        ASSERT_FALSE(run.locations.empty());
        const driver::BotLocation& first = run.locations.front();
        EXPECT_EQ(first.location, 0);
        double done = Milestone(first, "complete");
        EXPECT_GE(done, kFirstLocationMin);
        EXPECT_LE(done, kFirstLocationMax);
        // Every city stage comes before production, production before completion.
        double last = 0;
        for (const auto& m : first.milestones) {
            EXPECT_GE(m.time, last) << m.what;
            last = m.time;
        }
        EXPECT_GT(Milestone(first, "production"), 0);
        // The first purchases wait for the first deliveries, briefly.
        EXPECT_GT(first.longestWait, 0);
        EXPECT_LE(first.longestWait, kLongestWait);
    }
}

TEST(BotTest, RoiWithoutAdsReachesPrestigeWithoutWallsOrLongWaits) {
    driver::BotRun run = Play("roi", 1, 8);
    ASSERT_EQ(run.locations.size(), 6u);
    EXPECT_GE(run.prestigeTime, kPrestigeMin);
    EXPECT_LE(run.prestigeTime, kPrestigeMax);
    double before = 0;
    for (const driver::BotLocation& location : run.locations) {
        SCOPED_TRACE("location " + std::to_string(location.location));
        double done = Milestone(location, "complete");
        ASSERT_GT(done, 0);
        if (before > 0) {
            EXPECT_LE(done, kGrowthMax * before);
        }
        EXPECT_LE(location.longestWait, kLongestWait);
        before = done;
    }
}

// Once the money pays for several levels of the best purchase, the bot turns the panels'
// switch to x10 or Max and buys them at one press.
TEST(BotTest, BuysSeveralLevelsAtOnePressThroughTheSwitch) {
    driver::BotRun run = Play("roi", 1, 0.3);
    EXPECT_GT(run.bulkPresses, 0);
    EXPECT_GE(run.bulkLevels, 2 * run.bulkPresses);
    EXPECT_LT(run.bulkLevels, run.upgrades);
}

TEST(BotTest, ASeedPlaysTheSameGameTwice) {
    driver::BotRun a = Play("greedy", 7, 0.1);
    driver::BotRun b = Play("greedy", 7, 0.1);
    std::ostringstream ta, tb;
    driver::PrintBotRun(a, ta);
    driver::PrintBotRun(b, tb);
    EXPECT_EQ(ta.str(), tb.str());
    EXPECT_GT(a.upgrades, 0);
}

TEST(BotTest, NoadsIsRoiWithoutAdsAndBadNamesAreRefused) {
    driver::Options options;
    driver::BotSettings settings;
    std::string error;
    options.bot = "noads";
    ASSERT_TRUE(driver::ParseBotSettings(options, settings, error));
    EXPECT_EQ(settings.strategy, "roi");
    EXPECT_FALSE(settings.ads);
    options.ads = "all";
    EXPECT_FALSE(driver::ParseBotSettings(options, settings, error));
    options.bot = "greedy";
    ASSERT_TRUE(driver::ParseBotSettings(options, settings, error));
    EXPECT_TRUE(settings.ads);
    options.bot = "lazy";
    EXPECT_FALSE(driver::ParseBotSettings(options, settings, error));
}

}  // namespace
