#pragma once
#include <string>

namespace driver {

// `cargotown --describe`: every component class the content can name, with its fields'
// uses, types and defaults and its methods, as indented JSON ending in a line break.
std::string DescribeText();

}  // namespace driver
