#include "platform/locale.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(char*, BrowserLanguage, (), {
    var text = navigator.language || "";
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

std::string DeviceLanguage() {
    char* language = BrowserLanguage();
    std::string out = language;
    std::free(language);
    return out;
}
#else
std::string DeviceLanguage() {
    // CARGOTOWN_CULTURE pins a run (screenshots, tests); then the variables a C library
    // consults for its messages, in its order.
    for (const char* name : {"CARGOTOWN_CULTURE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}
#endif

}  // namespace platform
