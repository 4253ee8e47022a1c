#pragma once
#include <string>

namespace platform {

// The device's language as a locale name ("de_DE.UTF-8", "fr-FR"): the environment's locale
// on the desktop (CARGOTOWN_CULTURE before it), the browser's language on the web; empty
// when unknown.
std::string DeviceLanguage();

}  // namespace platform
