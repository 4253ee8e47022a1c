#include "platform/link_opener.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#endif

#ifdef __EMSCRIPTEN__
// A new tab, cut off from this page.
EM_JS(void, OpenInBrowser, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
#else
extern char** environ;
#endif

namespace platform {

bool IsOpenableLink(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "market://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) {
            for (unsigned char c : url)
                if (c < 0x20 || c == 0x7f) return false;
            return true;
        }
    return false;
}

void SystemLinkOpener::Open(const std::string& url) {
    if (!IsOpenableLink(url)) {
        std::fprintf(stderr, "not opening \"%s\": not a web or store address\n", url.c_str());
        return;
    }
#ifdef __EMSCRIPTEN__
    OpenInBrowser(url.c_str());
#else
    // The address is one argument of its own, and it begins with its scheme, not a dash.
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start xdg-open for %s\n", url.c_str());
        return;
    }
    // Some openers wait for the browser: reaping off the game thread keeps frames going and
    // leaves no zombie behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
#endif
}

}  // namespace platform
