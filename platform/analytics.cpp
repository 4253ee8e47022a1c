/*
 * Keeps event parameters as a list searched by name, so the order of adding survives and names
 * stay unique.
 */
#include "platform/analytics.h"

#include <algorithm>

namespace platform {

namespace {

template <class Items>
auto FindItem(Items& items, const std::string& name) {
    return std::find_if(items.begin(), items.end(),
                        [&](const auto& item) { return item.first == name; });
}

}  // namespace

void EventParams::Set(const std::string& name, EventValue value) {
    auto it = FindItem(items_, name);
    if (it != items_.end()) {
        it->second = std::move(value);
    } else {
        items_.emplace_back(name, std::move(value));
    }
}

bool EventParams::Insert(const std::string& name, EventValue value) {
    if (FindItem(items_, name) != items_.end()) return false;
    items_.emplace_back(name, std::move(value));
    return true;
}

// The pointer refers into the vector: a later Set or Insert that adds an item may reallocate it
// and leave the pointer dangling.
const EventValue* EventParams::Find(const std::string& name) const {
    auto it = FindItem(items_, name);
    return it != items_.end() ? &it->second : nullptr;
}

}  // namespace platform
