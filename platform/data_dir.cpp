/*
 * Picks the data directory from the environment, falling back to the user database, and creates
 * directories with failures reported as text.
 */
#include "platform/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules ask.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/cargotown";
    const char* home = std::getenv("HOME");
    // With neither HOME nor a user entry the path becomes relative: "./.local/share/cargotown".
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : ".";
    }
    return std::string(home) + "/.local/share/cargotown";
}

bool EnsureDir(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // An existing directory counts as success, because the error code is tested and not
    // create_directories' return value, which is false then.
    if (!ec && std::filesystem::is_directory(path, ec)) return true;
    error = "cannot create directory " + path + ": " +
            (ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
}

}  // namespace platform
