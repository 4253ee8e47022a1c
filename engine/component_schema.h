#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

class ComponentRegistry;

// Every registered component class as JSON: its fields in declaration order (name, use,
// type, the default a new object holds) and its methods. Content tools check against it.
nlohmann::ordered_json DescribeComponents(const ComponentRegistry& registry);

}  // namespace engine
