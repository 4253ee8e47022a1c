#include "platform/web_save_store.h"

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

// Floats travel as text so that NaN and the infinities survive.
std::string NumberText(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

bool ParseNumber(const nlohmann::json& j, double& out) {
    if (!j.is_string()) return false;
    std::string text = j.get<std::string>();
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

}  // namespace

std::string EncodeSaveValue(const SaveValue& value) {
    nlohmann::json j;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>)
                j = {{"type", "int"}, {"value", v}};
            else if constexpr (std::is_same_v<T, bool>)
                j = {{"type", "bool"}, {"value", v}};
            else if constexpr (std::is_same_v<T, float>)
                j = {{"type", "float"}, {"value", NumberText(v, 9)}};
            else if constexpr (std::is_same_v<T, double>)
                j = {{"type", "double"}, {"value", NumberText(v, 17)}};
            else if constexpr (std::is_same_v<T, std::vector<int32_t>>)
                j = {{"type", "int_list"}, {"value", v}};
            else
                j = {{"type", "datetime"}, {"value", v.ToIso()}};
        },
        value);
    return j.dump();
}

bool DecodeSaveValue(const std::string& text, SaveValue& out) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("type") || !j.contains("value") || !j["type"].is_string())
        return false;
    const std::string type = j["type"];
    const nlohmann::json& v = j["value"];
    double number = 0;
    if (type == "int" && v.is_number_integer()) {
        out = v.get<int32_t>();
    } else if (type == "bool" && v.is_boolean()) {
        out = v.get<bool>();
    } else if (type == "float" && ParseNumber(v, number)) {
        out = static_cast<float>(number);
    } else if (type == "double" && ParseNumber(v, number)) {
        out = number;
    } else if (type == "int_list" && v.is_array()) {
        std::vector<int32_t> list;
        for (auto& item : v) {
            if (!item.is_number_integer()) return false;
            list.push_back(item.get<int32_t>());
        }
        out = list;
    } else if (type == "datetime" && v.is_string()) {
        DateTime when;
        if (!DateTime::FromIso(v.get<std::string>(), when)) return false;
        out = when;
    } else {
        return false;
    }
    return true;
}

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
