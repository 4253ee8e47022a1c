#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/progression/player_actions.h"

namespace driver {

// One thing the bot can buy, and the driver commands that buy it as a player would.
struct BotCandidate {
    std::string name;             // e.g. "factory 1 level 4", "office wrapping 3"
    std::string upgrade;          // what it raises, the same over all its levels: "factory 1"
    std::string open;             // the tap that opens its upgrade panel; empty: bought on the map
    std::string press;            // the click that buys
    std::string buyAmountSwitch;  // the panel's x1 / x10 / Max switch; empty: one at a time
    const game::Factory* factory = nullptr;  // the factory it buys or raises, or
    int department = -1;                     // the office department it raises
    double price = 0;
    double gain = 0;  // rise of the bot's objective (money or production per second)
    // It brings the end of the phase nearer: more income while the city is built, more
    // production after (once the city stands, income alone finishes nothing).
    bool advances = false;
};

// What the location earns now, as steady rates of its chain of factories and office.
struct ChainRates {
    double intake = 0;      // packages per second the factories bring to the office
    double officeMax = 0;   // packages per second the office could send to the city
    double income = 0;      // money per second
    double production = 0;  // production amount per second (the production factory)
    int officeBound = 0;    // 1 when the office, not the factories, limits the income
    int bestFactory = -1;   // the owned factory with the largest intake
};

// The chain's rates of the running factory scene.
ChainRates CurrentRates();

// Every purchase the scene offers now (owned or not yet, below its cap), with its price and
// the gain the steady-rate model gives it: income while the city is built, production after.
std::vector<BotCandidate> Candidates();

// The strategy's pick among candidates; null when none suits it.
using BotChoice = std::function<const BotCandidate*(const std::vector<BotCandidate>&)>;

// How many levels of `first` in a row `choose` takes, at most `most`: each level is bought
// in thought, and the choice made again among what the scene would offer then.
int LevelsInARow(const BotCandidate& first, int most, const BotChoice& choose);

// What one press of a level candidate's button asking for `wanted` levels buys, by the
// game's own plan of the purchase.
game::actions::LevelPlan PlanPress(const BotCandidate& level, int32_t wanted, double money);

// The level the candidate's factory or department has now.
int LevelOf(const BotCandidate& level);

}  // namespace driver
