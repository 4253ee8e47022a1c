/*
 * Locates the game's data from the path of the running executable on Linux, falling back to the
 * build's own content folder.
 */
#include "apps/cargotown/data_paths.h"
#include "engine/build_paths.h"

#include <filesystem>

namespace driver {

namespace fs = std::filesystem;

std::string InstalledDataDir() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    fs::path data = (executable.parent_path() / CARGOTOWN_DATA_FROM_BINARY).lexically_normal();
    // A folder without content/ inside counts as not installed and gives an empty string.
    return fs::is_directory(data / "content", error) ? data.string() : std::string();
}

std::string DefaultContentDir() {
    std::string installed = InstalledDataDir();
    return installed.empty() ? std::string(engine::build_paths::ContentDir())
                             : installed + "/content";
}

}  // namespace driver
