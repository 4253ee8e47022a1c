#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/save_store.h"

namespace platform {

// The save as one JSON file, the same on the desktop and in the browser:
// {"format": "cargotown-save", "version": 1, "values": {KEY: {"type": ..., "value": ...}}},
// each value written as the browser's storage keeps it (save_value_text.h).
std::string ExportSaveText(const SaveStore& save);
// The values of such a file, checked whole; false and a message naming the key (or what else
// is wrong) on anything that is not.
bool ParseSaveText(const std::string& text, std::vector<std::pair<std::string, SaveValue>>& out,
                   std::string& error);

}  // namespace platform
