/*
 * Turns a reference field's stored value into the nodes and components it points at, working only
 * through the field's type descriptor. A list is walked entry by entry, and other kinds are tried
 * once.
 */
#include "engine/field_set.h"

namespace engine {

namespace {

// One link for a reference, none for anything else.
bool LinkOf(const FieldType& type, const void* value, FieldLink& out) {
    if (type.kind == FieldKind::kNode) {
        out = {*static_cast<Node* const*>(value), nullptr};
        return true;
    }
    // This check is what makes the downcast below valid.
    if (type.kind != FieldKind::kComponent) return false;
    Component* c = static_cast<const ComponentRefType&>(type).get(value);
    out = {c ? &c->node() : nullptr, c};
    return true;
}

}  // namespace

std::vector<FieldLink> FieldInfo::Links(const Component& c) const {
    const void* v = ValueIn(c);
    std::vector<FieldLink> out;
    FieldLink link;
    if (type->kind != FieldKind::kList) {
        if (LinkOf(*type, v, link)) out.push_back(link);
        return out;
    }
    const auto& list = static_cast<const ListType&>(*type);
    // at() takes a mutable pointer, so const is cast away although entries are only read.
    void* items = const_cast<void*>(v);
    for (size_t i = 0; i < list.size(v); ++i)
        if (LinkOf(*list.element, list.at(items, i), link)) out.push_back(link);
    return out;
}

}  // namespace engine
