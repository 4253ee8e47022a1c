/*
 * Keeps one table row per saved key, with its type, default, range and load rules, and judges save
 * values by those rows. CheckSaveValues looks up the row for each name it is given, lets Fault
 * compare the value with that row, then walks the table for required keys that were not given.
 * ExportedValues goes the other way: it walks the table and reads each row from a store through
 * CheckedValue. The table is constant, and the functions share no other state, so they can be
 * called in any order.
 */
#include "game/progression/save_key_table.h"

#include <cmath>
#include <limits>
#include <set>

#include "engine/log.h"
#include "game/progression/player_data.h"
#include "game/progression/saved_values.h"

namespace game {

namespace {

// Held as a double because the rows keep their bounds as doubles; a double represents every
// int32_t exactly, so casting a bound back loses nothing.
constexpr double kIntMax = std::numeric_limits<int32_t>::max();
// More factories than any location has; the location's own count narrows it at load.
constexpr size_t kMaxFactories = 64;

using P = PlayerData;
using T = SavedType;
using G = SaveGroup;
using B = SavedBound;
// Marks a row that a complete save must contain. Dates are the exception: exitTime carries the
// mark, yet CheckSaveValues accepts a save without it.
constexpr bool kFull = true;

// clang-format off
const SavedKey kTable[] = {
    // name                   type         field                       default lo  hi            group              full   load                bound
    {"currentLevel",          T::kInt,     &P::currentLevel,           0,      0,  kLocationCount - 1, G::kNone,    kFull},
    {"prestige",              T::kInt,     &P::prestige,               1,      1,  3,            G::kNone,          kFull},
    {"moneyAmount",           T::kDouble,  &P::moneyAmount,            100,    0,  kMaxMoney,    G::kMoney,         kFull},
    {"packagesInStock",       T::kFloat,   &P::packagesInStock,        0,      0,  kMaxAmount,   G::kNone,          kFull, LoadAt::kLocation, B::kStockCapacity},
    {"factoriesLevels",       T::kIntList, &P::factoriesLevels,        0,      0,  kIntMax,      G::kFactories,     kFull, LoadAt::kLocation, B::kFactorySlots, kMaxFactories},
    {"managersLevels",        T::kIntList, &P::managersLevels,         1,      0,  kIntMax,      G::kManagers,      kFull, LoadAt::kLocation, B::kFactorySlots, kMaxFactories},
    {"ownFactories",          T::kIntList, &P::ownFactories,           0,      0,  kMaxFactories - 1, G::kOwnFactories, kFull, LoadAt::kLocation, B::kFactoryIds, kMaxFactories},
    {"totalOwnFactories",     T::kIntList, &P::totalOwnFactories,      0,      0,  kIntMax,      G::kOwnFactories,  kFull, LoadAt::kLocation, B::kFixed, kMaxTotalOwnFactories},
    {"shopManagerLevel",      T::kInt,     &P::shopManagerLevel,       1,      0,  kMaxShopManagerLevel, G::kManagers, kFull},
    {"wrappingLevel",         T::kInt,     &P::wrappingLevel,          0,      0,  kMaxDepartmentLevel, G::kShop,   kFull},
    {"shopTrucksAmount",      T::kInt,     &P::shopTrucksAmount,       kFirstShopTrucks, kFirstShopTrucks, kMaxShopTrucks, G::kShop, kFull},
    {"stockLevel",            T::kInt,     &P::stockLevel,             0,      0,  kMaxDepartmentLevel, G::kShop,   kFull},
    {"loaderLevel",           T::kInt,     &P::loaderLevel,            0,      0,  kMaxDepartmentLevel, G::kShop,   kFull},
    {"workersLevel",          T::kInt,     &P::workersLevel,           0,      0,  kMaxDepartmentLevel, G::kShop,   kFull},
    {"truckEngineLevel",      T::kInt,     &P::truckEngineLevel,       0,      0,  kMaxDepartmentLevel, G::kShop,   kFull},
    {"vacuumPackagingLevel",  T::kInt,     &P::vacuumPackagingLevel,   0,      0,  kMaxDepartmentLevel, G::kShop,   kFull},
    {"cityLevel",             T::kInt,     &P::cityLevel,              0,      0,  kIntMax,      G::kNone,          kFull, LoadAt::kLocation, B::kCityStages},
    {"deliveriesAmount",      T::kInt,     &P::deliveriesAmount,       0,      0,  kIntMax,      G::kNone,          kFull},
    {"productionAmount",      T::kFloat,   &P::productionAmount,       0,      0,  kMaxAmount,   G::kProduction,    kFull},
    {"balloons",              T::kInt,     &P::balloons,               0,      0,  kMaxCatches,  G::kBonus,         kFull},
    {"bonusCoins",            T::kInt,     &P::bonusCoins,             0,      0,  kMaxCatches,  G::kBonus,         kFull},
    {"tutorialLevel",         T::kInt,     &P::tutorialLevel,          0,      0,  kMaxTutorialLevel, G::kTutorial, kFull},
    {"exitTime",              T::kDate,    &P::exitTime,               0,      0,  0,            G::kMoney,         kFull, LoadAt::kElsewhere},
    {"isActiveFactory",       T::kBool,    &P::isActiveFactory,        0,      0,  1,            G::kActiveFactory, kFull},
    {"locationEarnings",      T::kDouble,  &P::locationEarnings,       0,      0,  kMaxMoney,    G::kMoney},
    {"locationSeconds",       T::kFloat,   &P::locationSeconds,        0,      0,  kMaxAmount,   G::kMoney},
    {"isRated",               T::kBool,    &P::isRated,                0,      0,  1,            G::kRating},
    {"reducedMotion",         T::kBool,    &P::reducedMotion,          0,      0,  1,            G::kNone,          false, LoadAt::kLaunch},
    {"buyAmount",             T::kInt,     &P::buyAmount,              0,      0,  2,            G::kNone,          false, LoadAt::kLaunch},
    {"vibration",             T::kBool,    &P::vibration,              1,      0,  1,            G::kNone,          false, LoadAt::kLaunch},
    {"ratedRating",           T::kInt,     &P::ratedRating,            0,      0,  5,            G::kRating},
    {"rateAttempts",          T::kInt,     &P::rateAttempts,           0,      0,  kIntMax,      G::kRateUs},
    {"rateUsTime",            T::kDate,    &P::rateUsTime,             0,      0,  0,            G::kRateUs,        false, LoadAt::kElsewhere},
    // Kept by other objects: the launch count, the consent and the sound switch.
    {"timesLaunched",         T::kInt,     {},                         0,      1,  kIntMax,      G::kNone,          false, LoadAt::kElsewhere},
    {"gdprAccepted",          T::kBool,    {},                         0,      0,  1,            G::kNone,          false, LoadAt::kElsewhere},
    {"isSound",               T::kBool,    {},                         1,      0,  1,            G::kNone,          false, LoadAt::kElsewhere},
    {"language",              T::kInt,     {},                         -1,     -1, 2,            G::kNone,          false, LoadAt::kElsewhere},
};
// clang-format on

// The value as the load reads it from a store holding only this key, with the widest range.
std::optional<platform::SaveValue> CheckedValue(const SavedKey& row,
                                                const platform::SaveStore& save,
                                                SavedValues& saved) {
    const char* key = row.name;
    switch (row.type) {
        case T::kInt:
            return saved.Int(key, static_cast<int32_t>(row.fallback), static_cast<int32_t>(row.lo),
                             static_cast<int32_t>(row.hi));
        case T::kBool:
            return saved.Bool(key, row.fallback != 0);
        // kMaxAmount is a float widened to double in the table, so narrowing it here gives back
        // the same bound.
        case T::kFloat:
            return saved.Float(key, static_cast<float>(row.fallback), static_cast<float>(row.lo),
                               static_cast<float>(row.hi));
        case T::kDouble:
            return saved.Double(key, row.fallback, row.lo, row.hi);
        // The length limit is the table's own, such as 64 for factoriesLevels, not the factory
        // count of a location. The last argument is true for ownFactories alone, the one list
        // bound to factory ids.
        case T::kIntList:
            return saved.List(key, row.maxLength, static_cast<int32_t>(row.lo),
                              static_cast<int32_t>(row.hi), row.bound == B::kFactoryIds);
        // A date gets no fallback from its row: an absent key, or one for which Date yields
        // nothing, gives no value, and ExportedValues then leaves the key out.
        case T::kDate:
            if (!save.HasKey(key)) return std::nullopt;
            if (auto when = saved.Date(key)) return *when;
            return std::nullopt;
    }
    return std::nullopt;
}

// Casting to int64_t keeps decimals out of the text: ratedRating gives "0..5", where
// std::to_string on doubles would give "0.000000..5.000000". Call it for integer rows only, since
// a bound like kMaxMoney does not fit an int64_t.
std::string Entries(const SavedKey& row) {
    return std::to_string(static_cast<int64_t>(row.lo)) + ".." +
           std::to_string(static_cast<int64_t>(row.hi));
}

// Why `value` is not what `row` keeps, or "".
std::string Fault(const SavedKey& row, const platform::SaveValue& value) {
    // Compares the variant's index with the enumerator, so SavedType must list its types in the
    // same order as the alternatives of SaveValue. Reordering either one alone would make sound
    // values fail here. Past this line the value has the row's type.
    if (value.index() != static_cast<size_t>(row.type)) return "a value of the wrong type";
    // Both ends belong to the range. NaN needs its own test because it compares false with either
    // bound and would otherwise pass as inside.
    auto outside = [&](double v) { return std::isnan(v) || v < row.lo || v > row.hi; };
    // A lambda, so that Entries runs only once an integer has failed, never for the wide
    // floating-point bounds.
    auto range = [&] { return "a value outside " + Entries(row); };
    // For shopTrucksAmount, 2 and 52 pass, while 53 gives "a value outside 2..52".
    if (auto* i = std::get_if<int32_t>(&value)) return outside(*i) ? range() : "";
    if (auto* f = std::get_if<float>(&value)) return outside(*f) ? "a value out of range" : "";
    if (auto* d = std::get_if<double>(&value)) return outside(*d) ? "a value out of range" : "";
    if (auto* list = std::get_if<std::vector<int32_t>>(&value)) {
        // A list of exactly the maximum length passes: with a limit of 64, the 65th entry is the
        // first too many.
        if (list->size() > row.maxLength)
            return "more than " + std::to_string(row.maxLength) + " entries";
        std::set<int32_t> seen;
        for (int32_t entry : *list) {
            if (outside(entry)) return "an entry outside " + Entries(row);
            // Levels may repeat from slot to slot, so only factory ids must be unique. In
            // ownFactories, {3, 5, 3} fails at its third entry, when the insert finds 3 already
            // there.
            if (row.bound == B::kFactoryIds && !seen.insert(entry).second)
                return "a repeated entry";
        }
    }
    // A date that clamping would change lies outside the supported span. The row's lo and hi play
    // no part for dates.
    if (auto* when = std::get_if<platform::DateTime>(&value))
        if (when->Clamped() != *when) return "a date outside the years 1970 to 9999";
    // A bool arrives here straight from the type check, which is all it needs.
    return "";
}

}  // namespace

// The span views the static table, so callers own nothing and see the rows in the order
// ExportedValues uses.
std::span<const SavedKey> SavedKeys() {
    return kTable;
}

// Matches the whole name, case included, and returns a pointer into the static table, or null for
// an unknown name.
const SavedKey* FindSavedKey(const std::string& name) {
    for (const SavedKey& row : kTable)
        if (name == row.name) return &row;
    return nullptr;
}

// Stops at the first fault and describes it in error, which stays untouched when the values pass.
bool CheckSaveValues(const std::vector<std::pair<std::string, platform::SaveValue>>& values,
                     std::string& error) {
    std::set<std::string> seen;
    for (const auto& [key, value] : values) {
        const SavedKey* row = FindSavedKey(key);
        // The order of the tests matters: the null check comes before Fault dereferences the row,
        // and a name enters seen only if the table knows it. A second "balloons" is reported as
        // given twice, whatever its value.
        std::string why = !row                       ? "not a key of this game"
                          : !seen.insert(key).second ? "given twice"
                                                     : Fault(*row, value);
        if (!why.empty()) {
            error = "key '" + key + "': " + why;
            return false;
        }
    }
    // The location's progress must be there whole, so that a partial file never stands for a
    // save; any other key may be absent from a file written before it existed, and starts
    // from its default then.
    for (const SavedKey& row : kTable) {
        // Dates are exempt because a store may hold no exitTime, and ExportedValues then omits it;
        // requiring it would refuse such an export.
        if (row.inFullSave && row.type != T::kDate && !seen.count(row.name)) {
            error = "key '" + std::string(row.name) + "' is missing";
            return false;
        }
    }
    return true;
}

std::vector<std::pair<std::string, platform::SaveValue>> ExportedValues(
    const platform::SaveStore& save) {
    // A separate log and set of reported faults keep an export from writing to the game's log or
    // marking a fault as already reported there.
    engine::Log quiet;
    std::set<std::string> reported;
    SavedValues saved(save, quiet, reported);
    std::vector<std::pair<std::string, platform::SaveValue>> values;
    for (const SavedKey& row : kTable)
        if (auto value = CheckedValue(row, save, saved)) values.emplace_back(row.name, *value);
    return values;
}

}  // namespace game
