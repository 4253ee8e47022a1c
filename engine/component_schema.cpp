/*
 * Turns the component registry into one ordered JSON object. The walk goes from the registry to
 * each class, from a class to its fields, and from a field to its type, which recurses for lists.
 * Defaults and reference checks both read the sample object kept with each registered class, so no
 * scene has to be loaded.
 */
#include "engine/component_schema.h"

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/field_codec.h"

namespace engine {

namespace {

using OrderedJson = nlohmann::ordered_json;

const char* UseName(FieldUse use) {
    switch (use) {
        case FieldUse::kEditor:
            return "editor";
        case FieldUse::kOptional:
            return "optional";
        case FieldUse::kState:
            // kState shares the final return with a value outside the enum.
            break;
    }
    return "state";
}

const char* KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::kBool:
            return "bool";
        case FieldKind::kWhole:
            return "int";
        case FieldKind::kFloat:
        case FieldKind::kDouble:
            return "number";
        case FieldKind::kText:
            return "text";
        case FieldKind::kVec3:
            return "vec3";
        case FieldKind::kColor:
            return "color";
        case FieldKind::kPrefab:
            return "prefab";
        case FieldKind::kNode:
            return "node";
        case FieldKind::kComponent:
            return "component";
        case FieldKind::kCall:
            return "call";
        case FieldKind::kList:
            return "list";
        case FieldKind::kCustom:
            // The name below is only a fallback: DescribeType writes the custom type's own name
            // over it.
            break;
    }
    return "custom";
}

OrderedJson DescribeType(const FieldType& type, const ComponentRegistry& registry) {
    OrderedJson out{{"kind", KindName(type.kind)}};
    if (type.kind == FieldKind::kWhole) {
        // The cast is unchecked: the kind alone tells which subclass this is, so the two must
        // agree.
        const auto& whole = static_cast<const WholeType&>(type);
        out["min"] = whole.min;
        out["max"] = whole.max;
    } else if (type.kind == FieldKind::kComponent) {
        // The registered classes a reference accepts, so that tools need no class tree.
        OrderedJson fits = OrderedJson::array();
        // Each class's sample stands in for a live object in the reference's own test.
        for (const ComponentType* candidate : registry.All())
            if (static_cast<const ComponentRefType&>(type).fits(*candidate->sample))
                fits.push_back(candidate->name);
        out["fits"] = fits;
    } else if (type.kind == FieldKind::kList) {
        // A list of whole numbers from 0 to 9 gives kind "list" and, under "of", kind "int" with
        // min 0 and max 9.
        out["of"] = DescribeType(*static_cast<const ListType&>(type).element, registry);
    } else if (type.kind == FieldKind::kCustom) {
        out["kind"] = static_cast<const CustomType&>(type).name;
    }
    return out;
}

OrderedJson DescribeComponent(const ComponentType& type, const ComponentRegistry& registry) {
    OrderedJson fields = OrderedJson::array();
    for (const FieldInfo& field : type.fields)
        fields.push_back({{"name", field.name},
                          {"use", UseName(field.use)},
                          {"type", DescribeType(*field.type, registry)},
                          {"default", DumpField(field, *type.sample)}});
    OrderedJson methods = OrderedJson::array();
    for (const MethodInfo& method : type.methods) methods.push_back(method.name);
    // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
    return {{"fields", fields}, {"methods", methods}};
}

}  // namespace

nlohmann::ordered_json DescribeComponents(const ComponentRegistry& registry) {
    OrderedJson components = OrderedJson::object();
    for (const ComponentType* type : registry.All())
        components[type->name] = DescribeComponent(*type, registry);
    return {{"components", components}};
}

}  // namespace engine
