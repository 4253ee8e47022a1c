#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "engine/math.h"
#include "engine/node.h"

namespace engine {

class Component;
class ComponentRegistry;
class Node;

// A template of nodes loaded from content: the resource name, e.g. "prefabs/truck".
struct Prefab {
    std::string path;
};

// A button's bound call: a method of a component on the target node.
struct MethodCall {
    Node* target = nullptr;
    std::string component;
    std::string method;
};

// Resolves references by path while an instantiated tree is wired.
class LinkContext {
  public:
    explicit LinkContext(Node& root) : root_(root) {}
    // "." is the root; otherwise a '/'-separated path of child names below it.
    Node* Resolve(const std::string& path) const;

  private:
    Node& root_;
};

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

using FieldSetter = std::function<void(Component&, LinkContext&)>;

const char* JsonTypeName(const nlohmann::json& value);
// "[i]", a list entry's step of a JSON path.
inline std::string Index(size_t i) {
    return "[" + std::to_string(i) + "]";
}
void CheckPrefabExists(const std::string& path, const ValueSite& site);
void CheckMethodExists(const std::string& component, const std::string& method,
                       const ValueSite& site);

// Reads and writes one field type. Parse validates once and returns the setter.
template <class V, class Enable = void>
struct FieldCodec;

template <class V>
using Apply = std::function<void(V&, LinkContext&)>;

template <class V>
Apply<V> Constant(V value) {
    return [value](V& field, LinkContext&) { field = value; };
}

template <>
struct FieldCodec<bool> {
    static Apply<bool> Parse(const nlohmann::json& j, const ValueSite& site) {
        if (!j.is_boolean())
            site.Fail(std::string("expected true or false, got ") + JsonTypeName(j));
        return Constant(j.get<bool>());
    }
    static nlohmann::json Dump(bool v) { return v; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static V Read(const nlohmann::json& j, const ValueSite& site) {
        if (!j.is_number_integer())
            site.Fail(std::string("expected a whole number, got ") + JsonTypeName(j));
        // Checked before the conversion, which would wrap a wider number silently.
        bool fits = j.is_number_unsigned() ? std::in_range<V>(j.get<uint64_t>())
                                           : std::in_range<V>(j.get<int64_t>());
        if (!fits)
            site.Fail("expected a whole number from " +
                      std::to_string(std::numeric_limits<V>::min()) + " to " +
                      std::to_string(std::numeric_limits<V>::max()));
        return j.get<V>();
    }
    static Apply<V> Parse(const nlohmann::json& j, const ValueSite& site) {
        return Constant(Read(j, site));
    }
    static nlohmann::json Dump(V v) { return v; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static Apply<V> Parse(const nlohmann::json& j, const ValueSite& site) {
        return Constant(static_cast<V>(FieldCodec<int>::Read(j, site)));
    }
    static nlohmann::json Dump(V v) { return static_cast<int>(v); }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static V Read(const nlohmann::json& j, const ValueSite& site) {
        if (!j.is_number()) site.Fail(std::string("expected a number, got ") + JsonTypeName(j));
        // A larger one would turn into an infinity.
        double value = j.get<double>();
        if (!(std::fabs(value) <= std::numeric_limits<V>::max())) {
            char most[32];
            std::snprintf(most, sizeof most, "%g",
                          static_cast<double>(std::numeric_limits<V>::max()));
            site.Fail(std::string("expected a number from -") + most + " to " + most);
        }
        return static_cast<V>(value);
    }
    static Apply<V> Parse(const nlohmann::json& j, const ValueSite& site) {
        return Constant(Read(j, site));
    }
    static nlohmann::json Dump(V v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static Apply<std::string> Parse(const nlohmann::json& j, const ValueSite& site) {
        if (!j.is_string()) site.Fail(std::string("expected a text, got ") + JsonTypeName(j));
        return Constant(j.get<std::string>());
    }
    static nlohmann::json Dump(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec3> {
    static Vec3 Read(const nlohmann::json& j, const ValueSite& site) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
            !j[2].is_number())
            site.Fail("expected [x, y, z]");
        auto part = [&](size_t i) { return FieldCodec<float>::Read(j[i], site.At(Index(i))); };
        return {part(0), part(1), part(2)};
    }
    static Apply<Vec3> Parse(const nlohmann::json& j, const ValueSite& site) {
        return Constant(Read(j, site));
    }
    static nlohmann::json Dump(const Vec3& v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Color> {
    static Apply<Color> Parse(const nlohmann::json& j, const ValueSite& site) {
        if (!j.is_array() || j.size() != 4) site.Fail("expected [r, g, b, a]");
        for (auto& part : j)
            if (!part.is_number()) site.Fail("expected [r, g, b, a]");
        auto part = [&](size_t i) { return FieldCodec<float>::Read(j[i], site.At(Index(i))); };
        return Constant(Color{part(0), part(1), part(2), part(3)});
    }
    static nlohmann::json Dump(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldCodec<Prefab> {
    static Apply<Prefab> Parse(const nlohmann::json& j, const ValueSite& site) {
        if (!j.is_string())
            site.Fail(std::string("expected a resource name, got ") + JsonTypeName(j));
        CheckPrefabExists(j.get<std::string>(), site);
        return Constant(Prefab{j.get<std::string>()});
    }
    static nlohmann::json Dump(const Prefab& p) { return p.path; }
};

template <>
struct FieldCodec<Node*> {
    static Apply<Node*> Parse(const nlohmann::json& j, const ValueSite& site) {
        if (j.is_null()) return Constant<Node*>(nullptr);
        if (!j.is_string()) site.Fail(std::string("expected a node path, got ") + JsonTypeName(j));
        std::string path = j.get<std::string>();
        site.references->push_back({path, site.jsonPath, nullptr, "a node"});
        return [path](Node*& field, LinkContext& links) { field = links.Resolve(path); };
    }
    static nlohmann::json Dump(const Node* n);
};

template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static Apply<C*> Parse(const nlohmann::json& j, const ValueSite& site) {
        if (j.is_null()) return Constant<C*>(nullptr);
        if (!j.is_string()) site.Fail(std::string("expected a node path, got ") + JsonTypeName(j));
        std::string path = j.get<std::string>();
        site.references->push_back(
            {path, site.jsonPath,
             [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; },
             "a component of the field's class"});
        return [path](C*& field, LinkContext& links) {
            Node* node = links.Resolve(path);
            field = node ? node->template GetComponent<C>() : nullptr;
        };
    }
    static nlohmann::json Dump(const C* c) {
        return c ? FieldCodec<Node*>::Dump(&c->node()) : nlohmann::json(nullptr);
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static Apply<std::vector<E>> Parse(const nlohmann::json& j, const ValueSite& site) {
        if (!j.is_array()) site.Fail(std::string("expected a list, got ") + JsonTypeName(j));
        std::vector<Apply<E>> items;
        for (size_t i = 0; i < j.size(); ++i)
            items.push_back(FieldCodec<E>::Parse(j[i], site.At("[" + std::to_string(i) + "]")));
        return [items](std::vector<E>& field, LinkContext& links) {
            field.assign(items.size(), E{});
            for (size_t i = 0; i < items.size(); ++i) items[i](field[i], links);
        };
    }
    static nlohmann::json Dump(const std::vector<E>& v) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(FieldCodec<E>::Dump(e));
        return out;
    }
};

template <>
struct FieldCodec<MethodCall> {
    static Apply<MethodCall> Parse(const nlohmann::json& j, const ValueSite& site);
    static nlohmann::json Dump(const MethodCall& call);
};

}  // namespace engine
