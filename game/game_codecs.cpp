/*
 * Describes two of the game's types to the engine's field system, which can then dump them as JSON
 * but not set them from content. Each description is a static built on first use, so the returned
 * reference stays valid.
 */
#include "game/game_codecs.h"

#include <nlohmann/json.hpp>

#include "engine/field_codec.h"

namespace engine {

template <>
const FieldType& TypeOf<std::optional<platform::DateTime>>() {
    static const CustomType type{
        {FieldKind::kCustom},
        "date",
        "a date-time cannot be set in content",
        [](const void* value) {
            // The pointer arrives untyped, so the cast relies on this description being used for
            // fields of exactly this type.
            const auto& v = *static_cast<const std::optional<platform::DateTime>*>(value);
            return v ? nlohmann::json(v->ToIso()) : nlohmann::json(nullptr);
        }};
    return type;
}

template <>
const FieldType& TypeOf<game::PointList>() {
    static const CustomType type{{FieldKind::kCustom},
                                 "points",
                                 "a road is made from nodes, not set in content",
                                 [](const void* value) {
                                     const auto& v = *static_cast<const game::PointList*>(value);
                                     // A road that is unset gives null, while one without points
                                     // gives an empty list.
                                     return v ? DumpValue(TypeOf<std::vector<Vec3>>(), v.get())
                                              : nlohmann::json(nullptr);
                                 }};
    return type;
}

}  // namespace engine
