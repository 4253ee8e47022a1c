/*
 * Turns what the save store holds into values the game can use, whatever the file contains. Each
 * typed reader loads the key, returns the default when nothing is stored, converts or corrects the
 * value and passes any correction to Report. The one-argument overloads take the default and range
 * from the key table, then call the full versions. The set of reported keys belongs to the caller,
 * so several SavedValues objects can share it and log a key once between them.
 */
#include "game/progression/saved_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "game/progression/save_key_table.h"

namespace game {

namespace {

// The stored value as a number, whatever its type tag; nothing for a list or a date.
std::optional<double> AsNumber(const platform::SaveValue& value) {
    // Each of these types fits a double exactly, so the conversion itself never changes the
    // number.
    if (auto* i = std::get_if<int32_t>(&value)) return *i;
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (auto* f = std::get_if<float>(&value)) return *f;
    if (auto* d = std::get_if<double>(&value)) return *d;
    return std::nullopt;
}

std::string Text(double value) {
    char text[32];
    // Seventeen significant digits tell any two doubles apart, so a logged value is never shown as
    // equal to the limit it missed.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

// Only references are kept: the store, the log and the set must outlive this object.
SavedValues::SavedValues(const platform::SaveStore& save, engine::Log& log,
                         std::set<std::string>& reported)
    : save_(save), log_(log), reported_(reported) {}

void SavedValues::Report(const char* key, const std::string& what) {
    // insert tells whether the key was new. Only the key counts, so a second, different correction
    // of the same key is not logged.
    if (!reported_.insert(key).second) return;
    log_.Error("save: \"" + std::string(key) + "\" " + what);
}

bool SavedValues::Bool(const char* key, bool fallback) {
    auto stored = save_.Load(key);
    if (!stored) return fallback;
    if (auto* b = std::get_if<bool>(&*stored)) return *b;
    auto number = AsNumber(*stored);
    // A flag stored as a number is accepted without a report, but only as exactly 0 or 1; 2 or 0.5
    // gives the default.
    if (number && (*number == 0 || *number == 1)) return *number == 1;
    Report(key, "is not true or false; using " + std::string(fallback ? "true" : "false"));
    return fallback;
}

int32_t SavedValues::Int(const char* key, int32_t fallback, int32_t lo, int32_t hi) {
    auto stored = save_.Load(key);
    if (!stored) return fallback;
    auto number = AsNumber(*stored);
    // NaN has to be caught here: it compares false with both limits, so clamp would let it through
    // to the integer cast.
    if (!number || std::isnan(*number)) {
        Report(key, "is not a number; using " + std::to_string(fallback));
        return fallback;
    }
    double whole = std::round(*number);
    // The clamp is done in double, before the cast, because casting a double beyond int32_t's
    // range is undefined. With 0..100, a stored 3e9 becomes 100.
    double kept = std::clamp(whole, static_cast<double>(lo), static_cast<double>(hi));
    auto value = static_cast<int32_t>(kept);
    if (kept != *number)
        Report(key, Text(*number) + " is outside " + std::to_string(lo) + ".." +
                        std::to_string(hi) + "; using " + std::to_string(value));
    else if (!std::holds_alternative<int32_t>(*stored))
        Report(key, "is stored as another type; read as " + std::to_string(value));
    return value;
}

double SavedValues::Double(const char* key, double fallback, double lo, double hi) {
    auto stored = save_.Load(key);
    if (!stored) return fallback;
    auto number = AsNumber(*stored);
    if (!number || std::isnan(*number)) {
        Report(key, "is not a number; using " + Text(fallback));
        return fallback;
    }
    double value = std::clamp(*number, lo, hi);
    if (value != *number) Report(key, Text(*number) + " is out of range; using " + Text(value));
    return value;
}

float SavedValues::Float(const char* key, float fallback, float lo, float hi) {
    // Widening the float arguments to double is exact, so a stored float within its range comes
    // back unchanged.
    return static_cast<float>(Double(key, fallback, lo, hi));
}

std::vector<int32_t> SavedValues::List(const char* key, size_t maxLength, int32_t lo, int32_t hi,
                                       bool unique) {
    auto stored = save_.Load(key);
    if (!stored) return {};
    auto* list = std::get_if<std::vector<int32_t>>(&*stored);
    if (!list) {
        Report(key, "is not a list; using an empty list");
        return {};
    }
    std::vector<int32_t> kept;
    for (int32_t entry : *list) {
        // Repeats are looked for among the entries already kept, so the first one wins. With 0..5,
        // unique and at most 2 entries, {3, 3, 9, 1} gives {3, 1}: the second 3 is a repeat and 9
        // is out of range.
        bool repeat = unique && std::find(kept.begin(), kept.end(), entry) != kept.end();
        if (entry >= lo && entry <= hi && !repeat && kept.size() < maxLength) kept.push_back(entry);
    }
    if (kept.size() != list->size())
        Report(key, "kept " + std::to_string(kept.size()) + " of " + std::to_string(list->size()) +
                        " entries (at most " + std::to_string(maxLength) + ", each within " +
                        std::to_string(lo) + ".." + std::to_string(hi) +
                        (unique ? ", no repeats)" : ")"));
    return kept;
}

std::vector<int32_t> SavedValues::Levels(const char* key, size_t n, int32_t pad, int32_t lo,
                                         int32_t hi) {
    // Starts as all padding, so a missing key or a value that is no list still gives n entries.
    std::vector<int32_t> levels(n, pad);
    auto stored = save_.Load(key);
    if (!stored) return levels;
    auto* list = std::get_if<std::vector<int32_t>>(&*stored);
    if (!list) {
        Report(key,
               "is not a list; using " + std::to_string(n) + " entries of " + std::to_string(pad));
        return levels;
    }
    // Resizing to the factory count is the rule, not a fault; only an entry out of range is.
    bool clamped = false;
    // Entries past n are neither read nor checked. With n = 4, pad 0 and 0..5, a stored {2, 9}
    // gives {2, 5, 0, 0} and one report for the 9.
    for (size_t i = 0; i < n && i < list->size(); ++i) {
        levels[i] = std::clamp((*list)[i], lo, hi);
        clamped |= levels[i] != (*list)[i];
    }
    if (clamped)
        Report(key, "has entries outside " + std::to_string(lo) + ".." + std::to_string(hi) +
                        "; kept within");
    return levels;
}

std::optional<platform::DateTime> SavedValues::Date(const char* key) {
    auto stored = save_.Load(key);
    if (!stored) return std::nullopt;
    auto* when = std::get_if<platform::DateTime>(&*stored);
    if (!when) {
        Report(key, "is not a date; ignored");
        return std::nullopt;
    }
    // Clamped serves only as the range test: unlike a number, a date out of range is dropped, not
    // moved to the nearest limit.
    if (when->Clamped() != *when) {
        Report(key, when->ToIso() + " is outside the years 1970 to 9999; ignored");
        return std::nullopt;
    }
    return *when;
}

bool SavedValues::Bool(const char* key) {
    const SavedKey* row = FindSavedKey(key);
    if (!row) std::abort();  // a key the table does not know
    return Bool(key, row->fallback != 0);
}

int32_t SavedValues::Int(const char* key) {
    const SavedKey* row = FindSavedKey(key);
    if (!row) std::abort();  // a key the table does not know
    return Int(key, static_cast<int32_t>(row->fallback), static_cast<int32_t>(row->lo),
               static_cast<int32_t>(row->hi));
}

// The log and the set are local to the call, so a correction made here does not mark the key as
// reported for other readers.
int32_t QuietInt(const platform::SaveStore& save, const char* key) {
    engine::Log quiet;
    std::set<std::string> reported;
    return SavedValues(save, quiet, reported).Int(key);
}

}  // namespace game
