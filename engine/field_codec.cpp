/*
 * Turns JSON content into setters for component fields, and field values back into JSON for dumps.
 * ParseField checks a value once and returns a closure that can then fill object after object
 * without the JSON. ParseValue picks the reader by the type's kind, and a failed check throws
 * ContentError with a JSON path that At lengthens on the way down. Node paths are only queued in
 * site.references while parsing; they turn into pointers when the setter runs with a LinkContext.
 * DumpValue walks the same type descriptions the other way.
 */
#include "engine/field_codec.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/node.h"

namespace engine {

namespace {

using Json = nlohmann::json;
// Applies a parsed value to the field's storage.
using Apply = std::function<void(void*, LinkContext&)>;

// V has to be exactly the type stored in the field, because the cast from void* checks nothing: a
// float written to a double field would fill only part of it. The value is captured by copy, so
// the setter does not need the JSON afterwards.
template <class V>
Apply Constant(V value) {
    return [value](void* field, LinkContext&) { *static_cast<V*>(field) = value; };
}

int64_t ReadWhole(const Json& j, int64_t min, int64_t max, const ValueSite& site) {
    if (!j.is_number_integer())
        site.Fail(std::string("expected a whole number, got ") + JsonTypeName(j));
    // The JSON library keeps parsed non-negative numbers as unsigned, so they are compared
    // unsigned: read as int64_t, 18446744073709551615 would become -1 and slip past a min of -128.
    // Only max is tested on that side, which relies on min being at most 0 and max not being
    // negative.
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(max)
                                       : j.get<int64_t>() >= min && j.get<int64_t>() <= max;
    if (!fits)
        site.Fail("expected a whole number from " + std::to_string(min) + " to " +
                  std::to_string(max) + ", got " + j.dump());
    return j.get<int64_t>();
}

double ReadNumber(const Json& j, const ValueSite& site) {
    if (!j.is_number()) site.Fail(std::string("expected a number, got ") + JsonTypeName(j));
    return j.get<double>();
}

// A larger one would turn into an infinity.
float ReadFloat(const Json& j, const ValueSite& site) {
    double value = ReadNumber(j, site);
    constexpr double most = std::numeric_limits<float>::max();
    // The negated <= also refuses NaN, which a plain > would let through. With the float limit
    // near 3.4e38, 1e39 fails while 1e38 passes.
    if (!(std::fabs(value) <= most)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", most);
        site.Fail(std::string("expected a number from -") + text + " to " + text);
    }
    return static_cast<float>(value);
}

// "[i]". Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about the inlined
// copy in "[" + std::string.
std::string IndexSuffix(size_t i) {
    std::string suffix = "[";
    suffix += std::to_string(i);
    suffix += ']';
    return suffix;
}

// The caller must have checked that j is an array with more than i entries, since indexing a const
// value tests no bounds.
float ReadPart(const Json& j, size_t i, const ValueSite& site) {
    return ReadFloat(j[i], site.At(IndexSuffix(i)));
}

Color ReadColor(const Json& j, const ValueSite& site) {
    if (!j.is_array() || j.size() != 4) site.Fail("expected [r, g, b, a]");
    // The shape is checked before a part is read, so [1, 1, 1, "x"] is reported for the whole
    // color, while [1, 1, 1, 1e39] gets past this and is reported at "[3]".
    for (auto& part : j)
        if (!part.is_number()) site.Fail("expected [r, g, b, a]");
    return {ReadPart(j, 0, site), ReadPart(j, 1, site), ReadPart(j, 2, site), ReadPart(j, 3, site)};
}

std::string ReadText(const Json& j, const char* what, const ValueSite& site) {
    if (!j.is_string()) site.Fail(std::string("expected ") + what + ", got " + JsonTypeName(j));
    return j.get<std::string>();
}

// A reference path: a text naming a node; the empty text names none.
std::string ReadPath(const Json& j, const ValueSite& site) {
    std::string path = ReadText(j, "a node path", site);
    if (path.empty()) site.Fail("expected a node path, got an empty text");
    return path;
}

// Null is "no object", which a required reference cannot be.
void CheckPresent(const Json& j, bool required, const ValueSite& site) {
    if (required && j.is_null()) site.Fail("expected a node path, got null: the field is required");
}

Apply ParseCall(const Json& j, const ValueSite& site) {
    // Both keys are tested with contains first, because indexing a const object with an absent key
    // is undefined in the library.
    if (!j.is_object() || !j.contains("target") || !j.contains("method") ||
        !j["target"].is_string() || !j["method"].is_string())
        site.Fail(R"(expected {"target": path, "method": "Component.Method"})");
    std::string target = ReadPath(j["target"], site.At(".target")), qualified = j["method"];
    // Only the first dot splits: "Door.Open" gives component Door and method Open, and further
    // dots would stay in the method name.
    size_t dot = qualified.find('.');
    if (dot == std::string::npos) site.At(".method").Fail("expected \"Component.Method\"");
    std::string component = qualified.substr(0, dot), method = qualified.substr(dot + 1);
    CheckMethodExists(component, method, site.At(".method"));
    site.references->push_back({target, site.jsonPath + ".target", nullptr, "a node"});
    return [target, component, method](void* field, LinkContext& links) {
        *static_cast<MethodCall*>(field) = {links.Resolve(target), component, method};
    };
}

Apply ParseNode(const Json& j, bool required, const ValueSite& site) {
    CheckPresent(j, required, site);
    // Node* is spelled out because a deduced nullptr_t would make Constant write through a pointer
    // of the wrong type.
    if (j.is_null()) return Constant<Node*>(nullptr);
    std::string path = ReadPath(j, site);
    site.references->push_back({path, site.jsonPath, nullptr, "a node"});
    return [path](void* field, LinkContext& links) {
        *static_cast<Node**>(field) = links.Resolve(path);
    };
}

Apply ParseComponent(const ComponentRefType& type, const Json& j, bool required,
                     const ValueSite& site) {
    CheckPresent(j, required, site);
    // The type's own set does the writing: the field points to a class unknown here, and storing a
    // plain Component* in it could leave a wrong address.
    if (j.is_null()) return [set = type.set](void* field, LinkContext&) { set(field, nullptr); };
    std::string path = ReadPath(j, site);
    site.references->push_back(
        {path, site.jsonPath, type.fits, "a component of the field's class"});
    // Captures copies only, as site may be a temporary made by At that is gone before the setter
    // runs.
    return [path, set = type.set](void* field, LinkContext& links) {
        set(field, links.Resolve(path));
    };
}

Apply ParseValue(const FieldType& type, const Json& j, bool required, const ValueSite& site);

// Each entry of a required list of references is required too.
Apply ParseList(const ListType& type, const Json& j, bool required, const ValueSite& site) {
    if (!j.is_array()) site.Fail(std::string("expected a list, got ") + JsonTypeName(j));
    std::vector<Apply> items;
    for (size_t i = 0; i < j.size(); ++i)
        items.push_back(ParseValue(*type.element, j[i], required, site.At(IndexSuffix(i))));
    // reset comes first so that at has elements to point to, and it replaces what the list held,
    // so applying the setter again does not append. For [5, 7] it makes two default elements, then
    // writes 5 at index 0 and 7 at index 1. An inner list resizes itself the same way inside its
    // own element.
    return [items, reset = type.reset, at = type.at](void* field, LinkContext& links) {
        reset(field, items.size());
        for (size_t i = 0; i < items.size(); ++i) items[i](at(field, i), links);
    };
}

// The casts below rely on kind matching the struct: kWhole must sit in a WholeType, kList in a
// ListType, and so on. The required flag matters only to references and lists of them; a null
// number is refused either way.
Apply ParseValue(const FieldType& type, const Json& j, bool required, const ValueSite& site) {
    switch (type.kind) {
        case FieldKind::kBool:
            if (!j.is_boolean())
                site.Fail(std::string("expected true or false, got ") + JsonTypeName(j));
            return Constant(j.get<bool>());
        case FieldKind::kWhole: {
            const auto& whole = static_cast<const WholeType&>(type);
            int64_t number = ReadWhole(j, whole.min, whole.max, site);
            return [number, set = whole.set](void* field, LinkContext&) { set(field, number); };
        }
        case FieldKind::kFloat:
            return Constant(ReadFloat(j, site));
        case FieldKind::kDouble:
            return Constant(ReadNumber(j, site));
        case FieldKind::kText:
            return Constant(ReadText(j, "a text", site));
        case FieldKind::kVec3:
            return Constant(ReadVec3(j, site));
        case FieldKind::kColor:
            return Constant(ReadColor(j, site));
        case FieldKind::kPrefab: {
            std::string path = ReadText(j, "a resource name", site);
            CheckPrefabExists(path, site);
            return Constant(Prefab{path});
        }
        case FieldKind::kNode:
            return ParseNode(j, required, site);
        case FieldKind::kComponent:
            return ParseComponent(static_cast<const ComponentRefType&>(type), j, required, site);
        case FieldKind::kCall:
            return ParseCall(j, site);
        case FieldKind::kList:
            return ParseList(static_cast<const ListType&>(type), j, required, site);
        case FieldKind::kCustom:
            break;
    }
    // Custom kinds break out of the switch to here. Fail throws, so no return is needed after it.
    site.Fail(static_cast<const CustomType&>(type).refusal);
}

Json DumpVec3(const Vec3& v) {
    return {v.x, v.y, v.z};
}

Json DumpNode(const Node* n) {
    return n ? Json(n->name) : Json(nullptr);
}

Json DumpList(const ListType& type, const void* value) {
    Json out = Json::array();
    void* items = const_cast<void*>(value);
    for (size_t i = 0; i < type.size(value); ++i)
        out.push_back(DumpValue(*type.element, type.at(items, i)));
    return out;
}

template <class V>
const V& As(const void* value) {
    return *static_cast<const V*>(value);
}

}  // namespace

Node* LinkContext::Resolve(const std::string& path) const {
    return path == "." ? &root_ : root_.Find(path);
}

const char* JsonTypeName(const nlohmann::json& value) {
    return value.type_name();
}

void CheckPrefabExists(const std::string& path, const ValueSite& site) {
    // The error_code form: a name the file system refuses (too long, say) is no resource
    // either, not an exception of another kind.
    std::error_code error;
    if (!std::filesystem::is_regular_file(site.contentDir + "/" + path + ".json", error))
        site.Fail("no resource \"" + path + "\"");
}

void CheckMethodExists(const std::string& component, const std::string& method,
                       const ValueSite& site) {
    const ComponentType* type = site.registry->Find(component);
    if (!type) site.Fail("unknown component \"" + component + "\"");
    if (!type->FindMethod(method)) site.Fail(component + " has no method \"" + method + "\"");
}

int ReadInt(const nlohmann::json& j, const ValueSite& site) {
    return static_cast<int>(
        ReadWhole(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), site));
}

Vec3 ReadVec3(const nlohmann::json& j, const ValueSite& site) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
        site.Fail("expected [x, y, z]");
    return {ReadPart(j, 0, site), ReadPart(j, 1, site), ReadPart(j, 2, site)};
}

// Only kEditor makes a null reference an error. The closure copies field.value and calls it on the
// object it is given, so one parsed field can serve many components and does not hold on to the
// FieldInfo.
FieldSetter ParseField(const FieldInfo& field, const nlohmann::json& j, const ValueSite& site) {
    Apply apply = ParseValue(*field.type, j, field.use == FieldUse::kEditor, site);
    return
        [apply, value = field.value](Component& c, LinkContext& links) { apply(value(c), links); };
}

nlohmann::json DumpValue(const FieldType& type, const void* value) {
    switch (type.kind) {
        case FieldKind::kBool:
            return As<bool>(value);
        case FieldKind::kWhole:
            return static_cast<const WholeType&>(type).get(value);
        case FieldKind::kFloat:
            return As<float>(value);
        case FieldKind::kDouble:
            return As<double>(value);
        case FieldKind::kText:
            return As<std::string>(value);
        case FieldKind::kVec3:
            return DumpVec3(As<Vec3>(value));
        case FieldKind::kColor: {
            const auto& c = As<Color>(value);
            return {c.r, c.g, c.b, c.a};
        }
        case FieldKind::kPrefab:
            return As<Prefab>(value).path;
        case FieldKind::kNode:
            return DumpNode(As<Node*>(value));
        case FieldKind::kComponent: {
            // A component is shown by the node that owns it, matching content, which refers to
            // components by node path.
            Component* c = static_cast<const ComponentRefType&>(type).get(value);
            return c ? DumpNode(&c->node()) : Json(nullptr);
        }
        case FieldKind::kCall: {
            const auto& call = As<MethodCall>(value);
            // Reads like "Gate:Door.Open", with "?" for a null target; ParseCall accepts only the
            // object form, not this text.
            return (call.target ? call.target->name : std::string("?")) + ":" + call.component +
                   "." + call.method;
        }
        case FieldKind::kList:
            return DumpList(static_cast<const ListType&>(type), value);
        case FieldKind::kCustom:
            break;
    }
    return static_cast<const CustomType&>(type).dump(value);
}

nlohmann::json DumpField(const FieldInfo& field, const Component& component) {
    return DumpValue(*field.type, field.ValueIn(component));
}

// ordered_json keeps the order of the type's field list, where plain json would sort by name. A
// component without a type gives a JSON null, as out is never filled.
nlohmann::ordered_json DumpComponent(const Component& component) {
    nlohmann::ordered_json out;
    if (!component.type()) return out;
    for (auto& field : component.type()->fields) out[field.name] = DumpField(field, component);
    return out;
}

}  // namespace engine
