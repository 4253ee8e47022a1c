#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/save_store.h"

namespace platform {

using SaveValues = std::vector<std::pair<std::string, SaveValue>>;

// Far larger than any save, small enough to read into memory at once.
inline constexpr size_t kMaxSaveFileBytes = 1 << 20;

// The save as one JSON file, the same on the desktop and in the browser:
// {"format": "cargotown-save", "version": 1, "values": {KEY: {"type": ..., "value": ...}}},
// each value written as the browser's storage keeps it (save_value_text.h), keys in order.
std::string ExportSaveText(SaveValues values);
// The values of such a file, checked whole as text: its size, its nesting, each key once and
// each value of its type tag. False and a message naming the key (or what else is wrong).
bool ParseSaveText(const std::string& text, SaveValues& out, std::string& error);

// A save file to import: a regular file of at most kMaxSaveFileBytes, never a folder, a pipe
// or a device.
bool ReadSaveFile(const std::string& path, std::string& text, std::string& error);
// Writes `text` to `path` through a temporary file beside it, which is removed on failure, so
// a failed export leaves nothing behind.
bool WriteSaveFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace platform
