#include "platform/web_save_store.h"

#include "platform/save_notice.h"
#include "platform/save_value_text.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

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

// 1 when stored; 0 when the browser refuses, e.g. because its storage quota is used up.
EM_JS(int, WebStorageSet, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

// The stored text of `key`, or null; the caller frees it.
EM_JS(char*, WebStorageGet, (const char* key), {
    var text = localStorage.getItem(UTF8ToString(key));
    if (text == null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Every entry under `prefix` replaced by those of the JSON object `entries` (key to text),
// in one turn of the page's script; when the browser refuses one, the old entries are put back.
// 1 when stored.
EM_JS(int, WebStorageReplace, (const char* prefix, const char* entries), {
    var p = UTF8ToString(prefix);
    var wanted = JSON.parse(UTF8ToString(entries));
    var old = {};
    for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key.startsWith(p)) old[key] = localStorage.getItem(key);
    }
    var put = function(from) {
        for (var key in old) localStorage.removeItem(key);
        for (var key in from) localStorage.setItem(key, from[key]);
    };
    try {
        var named = {};
        for (var key in wanted) named[p + key] = wanted[key];
        put(named);
        return 1;
    } catch (e) {
        try {
            put(old);
        } catch (ignored) {
        }
        return 0;
    }
});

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
    notice_ = UnreadableNotice(unreadable_);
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
    values_[key] = value;
    pending_[key] = value;
    if (batchDepth_ == 0) Flush();
}

void WebSaveStore::BeginBatch() {
    ++batchDepth_;
}

void WebSaveStore::EndBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0) Flush();
}

void WebSaveStore::StopSaving(const std::string& why) {
    stopped_ = true;
    problem_ = why;
}

void WebSaveStore::Flush() {
    if (stopped_) return;
    // All entries in one turn of the page's script, so the page cannot close in between; when
    // the browser refuses one, those already stored are put back, so it is all or nothing.
    std::vector<std::pair<std::string, std::optional<std::string>>> before;
    for (auto& [key, value] : pending_) {
        std::string name = prefix_ + key;
        char* old = WebStorageGet(name.c_str());
        before.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        std::free(old);
        if (WebStorageSet(name.c_str(), EncodeSaveValue(value).c_str())) continue;
        for (auto& [written, text] : before) {
            if (text)
                WebStorageSet(written.c_str(), text->c_str());
            else
                WebStorageRemove(written.c_str());
        }
        problem_ = "the browser's storage is full: progress is not saved";
        return;
    }
    pending_.clear();
    problem_.clear();
}

bool WebSaveStore::ReplaceAll(const std::vector<std::pair<std::string, SaveValue>>& values,
                              std::string& error) {
    if (stopped_) {
        error = problem_;
        return false;
    }
    nlohmann::json entries = nlohmann::json::object();
    for (auto& [key, value] : values) entries[key] = EncodeSaveValue(value);
    if (!WebStorageReplace(prefix_.c_str(), entries.dump().c_str())) {
        error = "the browser's storage is full";
        return false;
    }
    values_ = {values.begin(), values.end()};
    pending_.clear();
    problem_.clear();
    return true;
}

void WebSaveStore::DeleteFile() {
    if (!stopped_) {
        for (auto& [key, value] : values_) WebStorageRemove((prefix_ + key).c_str());
        for (const std::string& key : unreadable_) WebStorageRemove((prefix_ + key).c_str());
        unreadable_.clear();
    }
    values_.clear();
    pending_.clear();
    if (!stopped_) problem_.clear();
}

std::vector<std::pair<std::string, SaveValue>> WebSaveStore::All() const {
    return {values_.begin(), values_.end()};
}

}  // namespace platform
