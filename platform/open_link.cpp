#include "platform/open_link.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

extern char** environ;
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

namespace {
// A tap a moment ago still counts as the player's gesture, so the tab is not blocked.
EM_JS(void, OpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener'); });
}  // namespace

bool OpenLink(const std::string& url) {
    OpenInNewTab(url.c_str());
    return true;
}

#else

bool OpenLink(const std::string& url) {
    const char* opener = std::getenv("CARGOTOWN_OPENER");
    std::string program = opener && *opener ? opener : "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener is not waited for; its exit is collected so that it leaves no zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

#endif

}  // namespace platform
