/*
 * Looks up registered component classes by content name or by C++ class, and stamps components
 * with the entry they belong to.
 */
#include "engine/component_registry.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

const FieldInfo* ComponentType::FindField(const std::string& fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(const std::string& methodName) const {
    for (auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const Component& component) const {
    // typeid gives the object's dynamic class and the match is exact: an unregistered subclass of
    // a registered class is not found.
    auto it = byIndex_.find(std::type_index(typeid(component)));
    return it == byIndex_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(const ComponentType& type) const {
    auto component = type.create();
    // Points into the registry, which must therefore outlive the component.
    component->type_ = &type;
    return component;
}

void ComponentRegistry::Bind(Component& component) const {
    // A class that was not registered leaves type_ null.
    if (!component.type_) component.type_ = Find(component);
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> all;
    for (auto& [name, type] : byName_) all.push_back(type.get());
    // The map has no fixed order; sorting by name keeps listings repeatable.
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return all;
}

}  // namespace engine
