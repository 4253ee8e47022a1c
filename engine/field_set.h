#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/field_type.h"
#include "engine/field_values.h"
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

// One declared field of a component class. Content reads it and dumps write it through
// its type (engine/field_codec.h); nothing here needs the JSON library.
struct FieldInfo {
    std::string name;
    FieldUse use;
    const FieldType* type = nullptr;
    // The field's value inside an object of the class.
    std::function<void*(Component&)> value;
    bool isList = false;  // the field holds a list

    const void* ValueIn(const Component& c) const { return value(const_cast<Component&>(c)); }
    // The objects the field refers to: none for plain values, one for a reference, one per
    // entry of a list of references (null entries included, so positions keep their index).
    std::vector<FieldLink> Links(const Component& c) const;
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
        const FieldType& type = TypeOf<V>();
        fields.push_back({name, use, &type,
                          [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); },
                          type.kind == FieldKind::kList});
    }
};

}  // namespace engine
