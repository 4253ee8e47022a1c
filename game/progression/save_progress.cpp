/*
 * Answers two questions about a save: whether its values hold progress, judged by the full-save
 * rows of the key table, and whether this is a first start, judged by the launch count alone.
 */
#include "game/progression/save_progress.h"

#include <algorithm>

#include "game/progression/save_key_table.h"
#include "game/progression/saved_values.h"

namespace game {

bool HoldsProgress(const std::vector<std::pair<std::string, platform::SaveValue>>& values) {
    for (const auto& [key, value] : values) {
        const SavedKey* row = FindSavedKey(key);
        // Keys the table does not know are passed over here, not reported.
        if (!row || !row->inFullSave) continue;
        auto past = [&](double v) { return v != row->fallback; };
        // A list is compared entry by entry with its padding, so an empty or padding-only list is
        // no progress.
        if (auto* list = std::get_if<std::vector<int32_t>>(&value)) {
            if (std::any_of(list->begin(), list->end(), past)) return true;
        } else if (auto* i = std::get_if<int32_t>(&value)) {
            if (past(*i)) return true;
        } else if (auto* b = std::get_if<bool>(&value)) {
            if (past(*b ? 1 : 0)) return true;
        } else if (auto* f = std::get_if<float>(&value)) {
            if (past(*f)) return true;
        } else if (auto* d = std::get_if<double>(&value)) {
            if (past(*d)) return true;
        }
    }
    return false;
}

bool IsFirstStart(const platform::SaveStore& save) {
    return !save.HasKey("timesLaunched") || QuietInt(save, "timesLaunched") == 1;
}

}  // namespace game
