// Imports arbitrary text as a save file: it is refused with a reason or accepted whole, an
// accepted file passes the game's key table, and its export reads back to the same values.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/progression/save_key_table.h"
#include "platform/save_transfer.h"
#include "platform/save_value_text.h"

namespace {

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "import fault: %s\n", what.c_str());
    std::abort();
}

// Equal as stored text, so that NaN equals NaN.
std::string Text(const platform::SaveValues& values) {
    std::string text;
    for (auto& [key, value] : values) text += key + "=" + platform::EncodeSaveValue(value) + "\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::SaveValues values;
    std::string error;
    if (!platform::ParseSaveText(text, values, error)) {
        if (error.empty()) Fault("a refusal without a reason");
        return 0;
    }
    if (!game::CheckSaveValues(values, error)) {
        if (error.empty()) Fault("a refusal without a reason");
        return 0;
    }
    platform::SaveValues again;
    if (!platform::ParseSaveText(platform::ExportSaveText(values), again, error))
        Fault("an accepted file's export is refused: " + error);
    platform::SaveValues sorted = values;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (Text(again) != Text(sorted)) Fault("an accepted file's export reads back otherwise");
    return 0;
}
