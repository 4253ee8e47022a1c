#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/field_values.h"
#include "engine/math.h"
#include "engine/node.h"

namespace engine {

// What a field holds, as content, dumps and the schema see it.
enum class FieldKind {
    kBool,
    kWhole,
    kFloat,
    kDouble,
    kText,
    kVec3,
    kColor,
    kPrefab,
    kNode,
    kComponent,
    kCall,
    kList,
    kCustom,
};

// The value type of a declared field. Fixed kinds name their C++ type (kText is a
// std::string); the others are one of the structs below, which reach the value through a
// pointer so that the codecs need no template of their own.
struct FieldType {
    FieldKind kind;
};

// Whole numbers and enums, read and written through 64 bits.
struct WholeType : FieldType {
    int64_t min, max;
    int64_t (*get)(const void* value);
    void (*set)(void* value, int64_t number);
};

// A pointer to a component of one class, or of a class derived from it.
struct ComponentRefType : FieldType {
    bool (*fits)(const Component& candidate);
    Component* (*get)(const void* value);
    // Points the field at the node's component of the class, or at nothing.
    void (*set)(void* value, Node* node);
};

// A std::vector of one element type.
struct ListType : FieldType {
    const FieldType* element;
    size_t (*size)(const void* value);
    // Replaces the list with `count` default elements.
    void (*reset)(void* value, size_t count);
    void* (*at)(void* value, size_t index);
};

// A value type of the game's own is given by an explicit specialisation of TypeOf, declared
// beside the type and defined in a source file (see game/game_codecs.h).
template <class V>
const FieldType& TypeOf();

namespace field_types {

template <class V>
inline constexpr bool kIsVector = false;
template <class E, class A>
inline constexpr bool kIsVector<std::vector<E, A>> = true;

template <class V>
inline constexpr bool kIsComponentPointer =
    std::is_pointer_v<V>&& std::is_base_of_v<Component, std::remove_pointer_t<V>>;

// The integer type a whole number or an enum is stored in.
template <class V>
using Stored = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>,
                                           std::type_identity<V>>::type;

template <class V>
constexpr int64_t Max() {
    constexpr auto max = std::numeric_limits<Stored<V>>::max();
    if constexpr (std::is_unsigned_v<Stored<V>>)
        return static_cast<int64_t>(std::min<uint64_t>(max, std::numeric_limits<int64_t>::max()));
    else
        return max;
}

template <class V>
constexpr int64_t Min() {
    return std::numeric_limits<Stored<V>>::min();
}

template <class V>
const WholeType& Whole() {
    static constexpr WholeType type{
        {FieldKind::kWhole},
        Min<V>(),
        Max<V>(),
        [](const void* value) { return static_cast<int64_t>(*static_cast<const V*>(value)); },
        [](void* value, int64_t number) { *static_cast<V*>(value) = static_cast<V>(number); }};
    return type;
}

template <class C>
const ComponentRefType& ComponentRef() {
    static constexpr ComponentRefType type{
        {FieldKind::kComponent},
        [](const Component& candidate) { return dynamic_cast<const C*>(&candidate) != nullptr; },
        [](const void* value) -> Component* { return *static_cast<C* const*>(value); },
        [](void* value, Node* node) {
            *static_cast<C**>(value) = node ? node->template GetComponent<C>() : nullptr;
        }};
    return type;
}

template <class E>
const ListType& List() {
    static_assert(!std::is_same_v<E, bool>, "a list of flags has no addressable entries");
    using V = std::vector<E>;
    static const ListType type{
        {FieldKind::kList},
        &TypeOf<E>(),
        [](const void* value) { return static_cast<const V*>(value)->size(); },
        [](void* value, size_t count) { static_cast<V*>(value)->assign(count, E{}); },
        [](void* value, size_t index) -> void* { return &(*static_cast<V*>(value))[index]; }};
    return type;
}

template <FieldKind K>
const FieldType& Plain() {
    static constexpr FieldType type{K};
    return type;
}

template <class V>
inline constexpr bool kUnsupported = false;

}  // namespace field_types

template <class V>
const FieldType& TypeOf() {
    using namespace field_types;
    if constexpr (std::is_same_v<V, bool>)
        return Plain<FieldKind::kBool>();
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return Whole<V>();
    else if constexpr (std::is_same_v<V, float>)
        return Plain<FieldKind::kFloat>();
    else if constexpr (std::is_same_v<V, double>)
        return Plain<FieldKind::kDouble>();
    else if constexpr (std::is_same_v<V, std::string>)
        return Plain<FieldKind::kText>();
    else if constexpr (std::is_same_v<V, Vec3>)
        return Plain<FieldKind::kVec3>();
    else if constexpr (std::is_same_v<V, Color>)
        return Plain<FieldKind::kColor>();
    else if constexpr (std::is_same_v<V, Prefab>)
        return Plain<FieldKind::kPrefab>();
    else if constexpr (std::is_same_v<V, Node*>)
        return Plain<FieldKind::kNode>();
    else if constexpr (std::is_same_v<V, MethodCall>)
        return Plain<FieldKind::kCall>();
    else if constexpr (kIsComponentPointer<V>)
        return ComponentRef<std::remove_pointer_t<V>>();
    else if constexpr (kIsVector<V>)
        return List<typename V::value_type>();
    else
        static_assert(kUnsupported<V>, "no field type for this value: declare TypeOf<V> for it");
}

}  // namespace engine
