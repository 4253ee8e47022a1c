/*
 * Builds the one-line message naming saved values that could not be read, with separate wording
 * for none, one and several.
 */
#include "platform/save_notice.h"

namespace platform {

std::string UnreadableNotice(const std::vector<std::string>& keys) {
    if (keys.empty()) return "";
    if (keys.size() == 1) return "Save: " + keys[0] + " could not be read and starts over";
    std::string names;
    for (const std::string& key : keys) names += (names.empty() ? "" : ", ") + key;
    return "Save: " + std::to_string(keys.size()) + " values could not be read and start over (" +
           names + ")";
}

}  // namespace platform
