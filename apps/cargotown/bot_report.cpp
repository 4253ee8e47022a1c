/*
 * Turns a finished bot run into a plain-text report: a settings line, a table of milestones for
 * each location, then totals for the whole run. It reads the run without changing it and writes
 * straight to the given stream.
 */
#include <cstdio>
#include <ostream>
#include <string>

#include "apps/cargotown/bot.h"

namespace driver {

namespace {

// Simulated seconds as h:mm:ss.
std::string Clock(double seconds) {
    // Half a second is added before the split, so rounding carries into minutes and hours: 3599.6
    // becomes 3600 and prints as 1:00:00.
    auto s = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::string Money(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", amount);
    return text;
}

}  // namespace

void PrintBotRun(const BotRun& run, std::ostream& out) {
    const BotSettings& s = run.settings;
    out << "bot: strategy " << s.strategy << ", ads " << (s.ads ? "all" : "none") << ", seed "
        << s.seed << ", cap " << s.hours << " h\n";
    for (const BotLocation& location : run.locations) {
        out << "\nlocation " << location.location << " (entered at " << Clock(location.start)
            << ")\n";
        out << "| milestone | time | in location | money | upgrades | ads |\n";
        out << "|---|---|---|---|---|---|\n";
        for (const BotMilestone& m : location.milestones)
            out << "| " << m.what << " | " << Clock(m.time) << " | "
                << Clock(m.time - location.start) << " | " << Money(m.money) << " | " << m.upgrades
                << " | " << m.ads << " |\n";
        out << "longest wait for the next purchase: " << Clock(location.longestWait) << "\n";
    }
    // A negative prestige time means the run ended without it; the time the run stopped is printed
    // instead.
    out << "\nprestige: "
        << (run.prestigeTime >= 0 ? Clock(run.prestigeTime)
                                  : "not reached within " + Clock(run.endTime))
        << "\nupgrades bought: " << run.upgrades << " (" << run.bulkLevels << " by "
        << run.bulkPresses << " presses of x10 or Max), ads watched: " << run.ads
        << ", longest wait for the next purchase: " << Clock(run.longestWait) << "\n";
    // With zero checks there is no result to state, so the line is left out.
    if (run.invariantChecks > 0)
        out << "invariants held after each of " << run.invariantChecks << " steps over "
            << Clock(run.endTime) << " played; nodes at most " << run.mostNodes << "\n";
}

}  // namespace driver
