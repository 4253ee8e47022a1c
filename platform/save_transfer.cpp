/*
 * Turns a whole save into one JSON text and back. Both directions use the functions of
 * save_value_text.h for the single values, so the two cannot drift apart in form. ParseSaveText
 * checks the outer object first, then each entry, and stops at the first problem. It changes no
 * store: the caller receives the list of values.
 */
#include "platform/save_transfer.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/save_value_text.h"

namespace platform {

namespace {

constexpr const char* kFormat = "cargotown-save";
constexpr int kVersion = 1;
// These must match the type names EncodeSaveValue writes; one missing here would be refused on
// import.
const std::set<std::string> kTypes = {"int", "bool", "float", "double", "int_list", "datetime"};

}  // namespace

std::string ExportSaveText(const SaveStore& save) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    auto all = save.All();
    // ordered_json keeps insertion order, so sorting gives the same text whatever order All
    // returns.
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, value] : all)
        values[key] = nlohmann::ordered_json::parse(EncodeSaveValue(value));
    nlohmann::ordered_json file = {{"format", kFormat}, {"version", kVersion}, {"values", values}};
    return file.dump(2) + "\n";
}

bool ParseSaveText(const std::string& text, std::vector<std::pair<std::string, SaveValue>>& out,
                   std::string& error) {
    // The false turns parse exceptions off; bad text gives a discarded value instead.
    nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    if (file.is_discarded()) {
        error = "the file is not JSON";
        return false;
    }
    if (!file.is_object() || file.value("format", "") != kFormat) {
        error = "the file is not a Cargo Town save (no \"format\": \"cargotown-save\")";
        return false;
    }
    // Read as 64 bits, so 4294967297 is not cut down to 1 and accepted.
    if (!file.contains("version") || !file["version"].is_number_integer() ||
        file["version"].get<int64_t>() != kVersion) {
        error = "the file has an unknown version (this game reads version 1)";
        return false;
    }
    if (!file.contains("values") || !file["values"].is_object()) {
        error = "the file has no \"values\" object";
        return false;
    }
    std::vector<std::pair<std::string, SaveValue>> values;
    for (auto& [key, entry] : file["values"].items()) {
        auto fail = [&, name = key](const std::string& why) {
            error = "key '" + name + "': " + why;
            return false;
        };
        if (key.empty()) return fail("an empty key name");
        // With both fields present, a size of 2 rules out extra ones.
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") ||
            entry.size() != 2)
            return fail("expected {\"type\": ..., \"value\": ...}");
        if (!entry["type"].is_string() || kTypes.count(entry["type"].get<std::string>()) == 0)
            return fail("unknown type " + entry["type"].dump());
        SaveValue value;
        if (!DecodeSaveValue(entry.dump(), value))
            return fail("the value " + entry["value"].dump() + " is not a valid " +
                        entry["type"].get<std::string>());
        values.emplace_back(key, std::move(value));
    }
    // Reached only when every entry passed, so a refused file leaves out unchanged.
    out = std::move(values);
    return true;
}

}  // namespace platform
