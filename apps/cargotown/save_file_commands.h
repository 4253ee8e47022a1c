#pragma once
#include "apps/cargotown/options.h"

namespace driver {

// --export-save FILE: writes the save of --data-dir as one JSON file; the exit status.
int ExportSaveFile(const Options& options);
// --import-save FILE: replaces the save of --data-dir with a JSON export, checked whole before
// anything is written; the exit status, non-zero with the save untouched on a bad file.
int ImportSaveFile(const Options& options);

}  // namespace driver
