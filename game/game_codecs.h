#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/field_type.h"
#include "platform/date_time.h"

namespace game {
// A road as a list of world points, shared by its creator and the trucks that drive it.
using PointList = std::shared_ptr<std::vector<engine::Vec3>>;
}  // namespace game

namespace engine {

// Date-times are runtime state: dumped as ISO text, or null when unset.
template <>
const FieldType& TypeOf<std::optional<platform::DateTime>>();
// Roads are made from nodes, never set in content: dumped as their points, or null.
template <>
const FieldType& TypeOf<game::PointList>();

}  // namespace engine
