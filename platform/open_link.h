#pragma once
#include <string>

namespace platform {

// Opens `url` in the system's browser, never through a shell: on the desktop an opener
// program (CARGOTOWN_OPENER, else xdg-open) is started with the address as its one argument;
// in the browser it opens in a new tab. False when nothing could be started.
bool OpenLink(const std::string& url);

}  // namespace platform
