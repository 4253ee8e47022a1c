#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content_error.h"
#include "engine/field_set.h"
#include "engine/math.h"

namespace engine {

class Component;
class ComponentRegistry;

// A reference found while parsing, checked once the whole template is known.
struct PendingReference {
    std::string path;
    std::string jsonPath;
    // Checks that a component of the template node fits the field; null for node references.
    std::function<bool(const Component&)> fits;
    std::string expected;
};

// Where a content value sits, for error messages and deferred checks.
struct ValueSite {
    std::string file;
    std::string jsonPath;
    std::vector<PendingReference>* references = nullptr;
    const ComponentRegistry* registry = nullptr;
    std::string contentDir;

    [[noreturn]] void Fail(const std::string& what) const {
        throw ContentError(file, jsonPath, what);
    }
    ValueSite At(const std::string& suffix) const {
        ValueSite site = *this;
        site.jsonPath += suffix;
        return site;
    }
};

// A value type of the game's own: runtime state only, dumped by its own function.
struct CustomType : FieldType {
    const char* name;     // its kind in the schema, e.g. "date"
    const char* refusal;  // why content cannot set it
    nlohmann::json (*dump)(const void* value);
};

const char* JsonTypeName(const nlohmann::json& value);
void CheckPrefabExists(const std::string& path, const ValueSite& site);
void CheckMethodExists(const std::string& component, const std::string& method,
                       const ValueSite& site);
// A whole number that fits an int.
int ReadInt(const nlohmann::json& j, const ValueSite& site);
// [x, y, z]
Vec3 ReadVec3(const nlohmann::json& j, const ValueSite& site);

// Checks a content value for the field once; the setter applies it to a new object. A
// reference of a required (editor) field, or any entry of its list, must name a node: null
// is refused there, and an empty path everywhere.
FieldSetter ParseField(const FieldInfo& field, const nlohmann::json& j, const ValueSite& site);
// The value as a dump shows it.
nlohmann::json DumpValue(const FieldType& type, const void* value);
nlohmann::json DumpField(const FieldInfo& field, const Component& component);

}  // namespace engine
