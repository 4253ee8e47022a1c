#include "platform/web_save_store.h"

#include "platform/save_value_text.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Every entry whose key starts with `prefix`, as one JSON object of key to stored text.
EM_JS(char*, WebStorageEntries, (const char* prefix), {
    var p = UTF8ToString(prefix);
    var entries = {};
    for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key.startsWith(p)) entries[key.substring(p.length)] = localStorage.getItem(key);
    }
    var text = JSON.stringify(entries);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, WebStorageSet, (const char* key, const char* value),
      { localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); });

EM_JS(void, WebStorageRemove, (const char* key), { localStorage.removeItem(UTF8ToString(key)); });

}  // namespace

WebSaveStore::WebSaveStore(std::string prefix) : prefix_(std::move(prefix)) {
    char* raw = WebStorageEntries(prefix_.c_str());
    nlohmann::json entries = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (!entries.is_object()) return;
    for (auto& [key, text] : entries.items()) {
        SaveValue value;
        if (text.is_string() && DecodeSaveValue(text.get<std::string>(), value))
            values_[key] = value;
        else
            unreadable_.push_back(key);
    }
}

bool WebSaveStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

std::optional<SaveValue> WebSaveStore::Load(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void WebSaveStore::Save(const std::string& key, const SaveValue& value) {
    if (unreadable_.empty()) WebStorageSet((prefix_ + key).c_str(), EncodeSaveValue(value).c_str());
    values_[key] = value;
}

void WebSaveStore::DeleteFile() {
    if (unreadable_.empty())
        for (auto& [key, value] : values_) WebStorageRemove((prefix_ + key).c_str());
    values_.clear();
}

std::vector<std::pair<std::string, SaveValue>> WebSaveStore::All() const {
    return {values_.begin(), values_.end()};
}

}  // namespace platform
