#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "apps/cargotown/options.h"

namespace driver {

// How the bot plays: which upgrade it buys next, whether it watches the rewarded ads.
struct BotSettings {
    std::string strategy = "roi";  // "roi": best income gained per money; "greedy": cheapest
    bool ads = false;              // watch every rewarded ad the game offers
    uint32_t seed = 0;             // reaction times and idle gaps
    double hours = 8;              // stop after this much simulated play
    bool prestige = false;         // take the prestige offer and play on until `hours`
};

// One moment of a location worth a row of the table.
struct BotMilestone {
    std::string what;  // "stage 1" .. "stage S", "production", "complete"
    double time = 0;   // simulated seconds since the bot started
    double money = 0;
    int upgrades = 0;  // purchases so far, over the whole run
    int ads = 0;       // rewarded ads watched so far
};

struct BotLocation {
    int location = 0;
    double start = 0;
    std::vector<BotMilestone> milestones;
    double longestWait = 0;  // the longest stretch here waiting for a purchase that helps
};

// A sample of the run for the plot.
struct BotSample {
    double time = 0;
    double money = 0;
    double progress = 0;  // locations completed, with the current one's share of its goal
};

struct BotRun {
    BotSettings settings;
    std::vector<BotLocation> locations;
    std::vector<BotSample> samples;
    double prestigeTime = -1;  // simulated seconds to the prestige offer; -1: not reached
    double endTime = 0;
    int upgrades = 0;     // levels and factories bought
    int bulkPresses = 0;  // presses of an upgrade button that bought several levels (x10, Max)
    int bulkLevels = 0;   // the levels those presses bought
    int ads = 0;
    double longestWait = 0;       // the longest stretch waiting for a purchase that helps
    int64_t invariantChecks = 0;  // steps after which the game's invariants were checked
    size_t mostNodes = 0;         // the largest node count those checks saw
};

// Reads --bot NAME and --ads all|none into settings; false with a message on bad names.
bool ParseBotSettings(const Options& options, BotSettings& settings, std::string& error);

// Plays a new game from the options' save until prestige or the time cap.
BotRun RunBot(const Options& options, const BotSettings& settings);

// The settings and one table per location.
void PrintBotRun(const BotRun& run, std::ostream& out);

}  // namespace driver
