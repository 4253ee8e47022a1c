#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/node.h"

namespace engine {

// How a declared field is used: set from content (required or optional) or runtime state.
enum class FieldUse { kEditor, kOptional, kState };

// A scene object a reference field points at: a node, and the component when the field
// holds one.
struct FieldLink {
    Node* node = nullptr;
    Component* component = nullptr;
};

// A field that holds a sequence of values.
template <class V>
concept ListField = requires(const V& v) {
    v.begin();
    v.end();
}
&&!std::is_same_v<V, std::string>;

// The objects a field refers to: none for plain values, one for a reference, one per entry
// of a list of references (null entries included, so positions keep their index).
template <class V>
std::vector<FieldLink> LinksOf(const V& value) {
    if constexpr (std::is_same_v<V, Node*>) {
        return {{value, nullptr}};
    } else if constexpr (std::is_pointer_v<V> &&
                         std::is_base_of_v<Component, std::remove_pointer_t<V>>) {
        return {{value ? &value->node() : nullptr, value}};
    } else if constexpr (ListField<V>) {
        std::vector<FieldLink> out;
        for (const auto& entry : value)
            if (auto links = LinksOf(entry); links.size() == 1) out.push_back(links.front());
        return out;
    } else {
        return {};
    }
}

// One declared field of a component class: reads it from content, writes it to a dump.
struct FieldInfo {
    std::string name;
    FieldUse use;
    // Parses the content value once; the returned setter applies it to a new object.
    std::function<FieldSetter(const nlohmann::json&, const ValueSite&)> parse;
    std::function<nlohmann::json(const Component&)> dump;
    std::function<std::vector<FieldLink>(const Component&)> links;
    bool isList = false;  // the field holds a list
};

// A public method without arguments that buttons and delayed calls reach by name.
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

// The declarations of one component class, filled by its static Describe(FieldSet<T>&).
template <class T>
class FieldSet {
  public:
    // A value set in the editor (content); missing content is an error.
    template <class V, class B>
    void Editor(const char* name, V B::*member) {
        Add(name, FieldUse::kEditor, member);
    }
    // An editor value that content may leave out (or set to null).
    template <class V, class B>
    void Optional(const char* name, V B::*member) {
        Add(name, FieldUse::kOptional, member);
    }
    // Runtime state: dumped, never read from content.
    template <class V, class B>
    void State(const char* name, V B::*member) {
        Add(name, FieldUse::kState, member);
    }
    template <class B>
    void Method(const char* name, void (B::*method)()) {
        methods.push_back({name, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    }

    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

  private:
    template <class V, class B>
    void Add(const char* name, FieldUse use, V B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        FieldInfo info{
            name,
            use,
            nullptr,
            [member](const Component& c) {
                return FieldCodec<V>::Dump(static_cast<const T&>(c).*member);
            },
            [member](const Component& c) { return LinksOf(static_cast<const T&>(c).*member); },
            ListField<V>};
        if (use != FieldUse::kState) {
            info.parse = [member](const nlohmann::json& value, const ValueSite& site) {
                auto apply = FieldCodec<V>::Parse(value, site);
                return FieldSetter([member, apply](Component& c, LinkContext& links) {
                    apply(static_cast<T&>(c).*member, links);
                });
            };
        }
        fields.push_back(std::move(info));
    }
};

}  // namespace engine
