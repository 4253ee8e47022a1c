#pragma once
#include <string>

namespace platform {

constexpr const char* kSaveFileName = "SaveData.db";

// Where the game keeps its files: $XDG_DATA_HOME/cargotown, else ~/.local/share/cargotown.
std::string DefaultDataDir();

// Creates `path` and its missing parents; false with a readable `error` when that fails.
bool EnsureDir(const std::string& path, std::string& error);

}  // namespace platform
