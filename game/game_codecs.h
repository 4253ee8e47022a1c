#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/field_codec.h"
#include "platform/date_time.h"

namespace engine {

// Date-times are runtime state: dumped as ISO text, or null when unset.
template <>
struct FieldCodec<std::optional<platform::DateTime>> {
    static nlohmann::json Dump(const std::optional<platform::DateTime>& v) {
        return v ? nlohmann::json(v->ToIso()) : nlohmann::json(nullptr);
    }
    static Apply<std::optional<platform::DateTime>> Parse(const nlohmann::json&,
                                                          const ValueSite& site) {
        site.Fail("a date-time cannot be set in content");
    }
};

}  // namespace engine

namespace game {
// A road as a list of world points, shared by its creator and the trucks that drive it.
using PointList = std::shared_ptr<std::vector<engine::Vec3>>;
}  // namespace game

namespace engine {

template <>
struct FieldCodec<game::PointList> {
    static nlohmann::json Dump(const game::PointList& v) {
        return v ? FieldCodec<std::vector<Vec3>>::Dump(*v) : nlohmann::json(nullptr);
    }
    static Apply<game::PointList> Parse(const nlohmann::json&, const ValueSite& site) {
        site.Fail("a road is made from nodes, not set in content");
    }
};

}  // namespace engine
