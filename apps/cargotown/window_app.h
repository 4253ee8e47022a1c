#pragma once
#include <chrono>

#include "apps/cargotown/options.h"

namespace driver {

// Plays the game in a desktop window in real time; returns the exit status. `started` is
// when the process began, for the start-up time --timings prints.
int RunWindow(const Options& options, std::chrono::steady_clock::time_point started);

}  // namespace driver
