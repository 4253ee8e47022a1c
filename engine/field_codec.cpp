#include "engine/field_codec.h"

#include <filesystem>

#include "engine/component_registry.h"
#include "engine/node.h"

namespace engine {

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

nlohmann::json FieldCodec<Node*>::Dump(const Node* n) {
    return n ? nlohmann::json(n->name) : nlohmann::json(nullptr);
}

Apply<MethodCall> FieldCodec<MethodCall>::Parse(const nlohmann::json& j, const ValueSite& site) {
    if (!j.is_object() || !j.contains("target") || !j.contains("method") ||
        !j["target"].is_string() || !j["method"].is_string())
        site.Fail(R"(expected {"target": path, "method": "Component.Method"})");
    std::string target = j["target"], qualified = j["method"];
    size_t dot = qualified.find('.');
    if (dot == std::string::npos) site.At(".method").Fail("expected \"Component.Method\"");
    std::string component = qualified.substr(0, dot), method = qualified.substr(dot + 1);
    CheckMethodExists(component, method, site.At(".method"));
    site.references->push_back({target, site.jsonPath + ".target", nullptr, "a node"});
    return [target, component, method](MethodCall& call, LinkContext& links) {
        call = {links.Resolve(target), component, method};
    };
}

nlohmann::json FieldCodec<MethodCall>::Dump(const MethodCall& call) {
    return (call.target ? call.target->name : std::string("?")) + ":" + call.component + "." +
           call.method;
}

}  // namespace engine
