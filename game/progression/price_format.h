#pragma once
#include <string>

#include "platform/number_format.h"

namespace game {

// The price text shown in the shop and on buildings: "$999", "$1.23k", "$4.50m".
std::string PriceFormat(double price,
                        const platform::Culture& culture = platform::CurrentCulture());

}  // namespace game
