#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/field_codec.h"

namespace engine {

// How a declared field is used: set from content (required or optional) or runtime state.
enum class FieldUse { kEditor, kOptional, kState };

// One declared field of a component class: reads it from content, writes it to a dump.
struct FieldInfo {
    std::string name;
    FieldUse use;
    // Parses the content value once; the returned setter applies it to a new object.
    std::function<FieldSetter(const nlohmann::json&, const ValueSite&)> parse;
    std::function<nlohmann::json(const Component&)> dump;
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
        FieldInfo info{name, use, nullptr, [member](const Component& c) {
                           return FieldCodec<V>::Dump(static_cast<const T&>(c).*member);
                       }};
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
