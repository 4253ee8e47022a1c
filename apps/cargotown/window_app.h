#pragma once
#include "apps/cargotown/options.h"

namespace driver {

// Plays the game in a desktop window in real time; returns the exit status.
int RunWindow(const Options& options);

}  // namespace driver
