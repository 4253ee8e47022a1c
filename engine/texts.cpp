/*
 * Looks up interface texts by their English wording and fills in numbered values. Use picks the
 * table that Get and OfContent search, both falling back to the English they were given, and
 * Format passes Get's result to FillIn. English has no table, so its texts come back unchanged.
 */
#include "engine/texts.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

void Texts::Use(const Resources& resources, const std::string& code, Log& log) {
    log_ = &log;
    language_ = code;
    table_ = nullptr;
    if (code == kEnglish) return;
    auto it = loaded_.find(code);
    // A missing file, or one that holds no object, is stored as an empty table, so it is not
    // looked for again.
    if (it == loaded_.end()) {
        std::map<std::string, std::string> table;
        std::string name = "text/" + code;
        nlohmann::json json = resources.Exists(name) ? resources.Json(name) : nlohmann::json();
        if (json.is_object())
            for (auto& [english, text] : json.items())
                if (text.is_string()) table[english] = text.get<std::string>();
        it = loaded_.emplace(code, std::move(table)).first;
    }
    table_ = &it->second;
}

// The result can be the argument itself, so `english` must outlive the returned reference.
const std::string& Texts::Get(const std::string& english) const {
    if (!table_) return english;
    auto it = table_->find(english);
    if (it != table_->end()) return it->second;
    // The insert succeeds once for each language and text, which keeps repeated lookups out of the
    // log.
    if (log_ && reported_.insert(language_ + ":" + english).second)
        log_->Error("no " + language_ + " text for \"" + english + "\"");
    return english;
}

const std::string& Texts::OfContent(const std::string& english) const {
    if (!table_) return english;
    auto it = table_->find(english);
    return it == table_->end() ? english : it->second;
}

std::string Texts::Format(const std::string& english,
                          const std::vector<std::string>& values) const {
    return FillIn(Get(english), values);
}

std::string FillIn(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        size_t close = pattern.find('}', i);
        // One or two digits count as a placeholder: "{12}" closes at i + 3 and passes, "{123}"
        // closes at i + 4 and is copied as written.
        if (pattern[i] == '{' && close != std::string::npos && close > i + 1 && close < i + 4) {
            std::string digits = pattern.substr(i + 1, close - i - 1);
            if (digits.find_first_not_of("0123456789") == std::string::npos) {
                size_t index = std::stoul(digits);
                if (index < values.size()) {
                    out += values[index];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
