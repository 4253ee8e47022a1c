#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace icon {

// The game's icon, `size` pixels square, straight RGBA rows top to bottom: the office's truck
// with a load of goods on a road under the first place's sky, a round badge, seen from above
// at three quarters and lit as the world is. The models come from `contentDir`; throws
// std::runtime_error when one cannot be read.
std::vector<uint8_t> DrawIcon(const std::string& contentDir, int size);

}  // namespace icon
