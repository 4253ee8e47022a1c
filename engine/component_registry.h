#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/field_set.h"

namespace engine {

// A component class the content can name: how to create it, its fields and methods.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // A default-made object, used to check references while content is parsed.
    std::unique_ptr<Component> sample;

    const FieldInfo* FindField(const std::string& fieldName) const;
    const MethodInfo* FindMethod(const std::string& methodName) const;
};

// Every component class, registered once at start. T declares its fields in a static
// `void Describe(FieldSet<T>&)`.
class ComponentRegistry {
  public:
    template <class T>
    void Register(const std::string& name) {
        FieldSet<T> set;
        T::Describe(set);
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->create = [] { return std::make_unique<T>(); };
        type->fields = std::move(set.fields);
        type->methods = std::move(set.methods);
        type->sample = std::make_unique<T>();
        byIndex_[std::type_index(typeid(T))] = type.get();
        byName_[name] = std::move(type);
    }
    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(const Component& component) const;
    std::unique_ptr<Component> Create(const ComponentType& type) const;
    // Gives a component made in code its registered type.
    void Bind(Component& component) const;
    std::vector<const ComponentType*> All() const;

  private:
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byIndex_;
};

// Dumps every declared field of a component, in declaration order.
nlohmann::ordered_json DumpComponent(const Component& component);

}  // namespace engine
