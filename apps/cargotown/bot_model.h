#pragma once
#include <string>
#include <vector>

namespace driver {

// One thing the bot can buy, and the driver commands that buy it as a player would.
struct BotCandidate {
    std::string name;                   // e.g. "factory 1 level 4", "office wrapping 3"
    std::vector<std::string> commands;  // tap the building, click the button, close the panel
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

}  // namespace driver
