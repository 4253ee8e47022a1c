#pragma once
#include <string>
#include <vector>

namespace platform {

// What the player is told when some saved values could not be read and start from their
// defaults, naming them; "" when there are none.
std::string UnreadableNotice(const std::vector<std::string>& keys);

}  // namespace platform
