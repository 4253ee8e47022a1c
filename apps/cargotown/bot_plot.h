#pragma once
#include <string>

#include "apps/cargotown/bot.h"

namespace driver {

// Writes an SVG of the run: money on a log scale above, progress through the locations
// below, both over simulated minutes. False when the file cannot be written.
bool WriteBotPlot(const BotRun& run, const std::string& path);

}  // namespace driver
