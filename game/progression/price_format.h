#pragma once
#include <cstdint>
#include <string>

#include "platform/number_format.h"

namespace game {

// The price text shown in the shop and on buildings: "$999", "$1.23k", "$4.50m".
std::string PriceFormat(double price,
                        const platform::Culture& culture = platform::CurrentCulture());
// After a price that pays for several levels: " \u00d77"; nothing for one level or none.
std::string LevelCount(int32_t levels);

}  // namespace game
