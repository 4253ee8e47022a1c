#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/date_time.h"
#include "platform/save_store.h"

namespace game {

class PlayerData;

// A saved value's type; the same order as platform::SaveValue's alternatives.
enum class SavedType : uint8_t { kInt, kBool, kFloat, kDouble, kIntList, kDate };

// The partial saves: keys written together by one player action besides the full save.
enum class SaveGroup : uint8_t {
    kNone,
    kMoney,
    kProduction,
    kTutorial,
    kFactories,
    kManagers,
    kOwnFactories,
    kBonus,
    kShop,
    kActiveFactory,
    kRating,
    kRateUs,
};

// When the game reads a key into its field.
enum class LoadAt : uint8_t {
    kLocation,   // with the rest of the progress when a location is entered
    kLaunch,     // once, when the first scene starts
    kElsewhere,  // by the code that uses it (a date compared with now, another object's key)
};

// A range the content narrows further when a location loads.
enum class SavedBound : uint8_t {
    kFixed,
    kCityStages,     // 0..the location's number of city stages
    kStockCapacity,  // 0..the office's stock capacity
    kFactoryIds,     // a set of the location's factory ids
    kFactorySlots,   // one entry per factory of the location, padded with the default
};

// The field of PlayerData that holds a key, or none for keys other objects keep.
using SavedField =
    std::variant<std::monostate, int32_t PlayerData::*, bool PlayerData::*, float PlayerData::*,
                 double PlayerData::*, std::vector<int32_t> PlayerData::*,
                 std::optional<platform::DateTime> PlayerData::*>;

// One saved key: everything the game knows of it. Lists keep lo..hi for each entry.
struct SavedKey {
    const char* name;
    SavedType type;
    SavedField field;
    double fallback;  // a number's or a flag's default; a list's padding
    double lo, hi;
    SaveGroup group = SaveGroup::kNone;
    bool inFullSave = false;  // written when a location is left
    LoadAt load = LoadAt::kLocation;
    SavedBound bound = SavedBound::kFixed;
    size_t maxLength = 0;  // lists
};

// Every key of the save file, in the order the game's state is dumped. The names are the
// file's format: an existing save is read by them, so they never change.
std::span<const SavedKey> SavedKeys();
// The row of `name`, or null for a key the game does not keep.
const SavedKey* FindSavedKey(const std::string& name);

// The row of a PlayerData field.
template <class T>
const SavedKey& SavedKeyOf(T PlayerData::*field) {
    for (const SavedKey& row : SavedKeys()) {
        auto* member = std::get_if<T PlayerData::*>(&row.field);
        if (member && *member == field) return row;
    }
    std::abort();  // every saved field has a row
}

// Checks a whole save file's values against the table: every key known, once, of its type,
// within its range, and every key of the location's progress (the full save) present. False
// and the key's fault in `error` otherwise.
bool CheckSaveValues(const std::vector<std::pair<std::string, platform::SaveValue>>& values,
                     std::string& error);
// The save's values as a file keeps them: every key, read through the load's checks; a date
// only when one is stored.
std::vector<std::pair<std::string, platform::SaveValue>> ExportedValues(
    const platform::SaveStore& save);

}  // namespace game
