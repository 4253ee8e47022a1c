#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sqlite_save_store.h"

namespace engine {
class Log;
}

namespace platform {

// Copies of the save file beside it, "SaveData.db.1" the newest to "SaveData.db.3" the
// oldest, each made with SQLite's backup API from a save that opened sound. A damaged save
// is never deleted or overwritten: it is renamed aside and the newest good copy takes its
// place.
class SaveGenerations {
  public:
    static constexpr int kCount = 3;
    // Whether a save's values hold the player's progress, not only those of a new game.
    using ProgressTest =
        std::function<bool(const std::vector<std::pair<std::string, SaveValue>>& values)>;

    explicit SaveGenerations(std::string savePath);

    // The file of generation 1 (newest) to kCount.
    std::string Path(int generation) const;
    // Copies the save into generation 1 and moves the older ones down, but only when the copy
    // passes SQLite's integrity check; a save without keys is not copied. A copy without
    // progress never pushes out the last one with progress: that one stays as the oldest. By
    // default any key is progress. The reason when no copy was kept. Safe on another thread
    // while the game saves.
    std::string Keep(const ProgressTest& holdsProgress = {}) const;
    // Whether some generation holds keys.
    bool AnyWithKeys() const;
    // Renames the save and its journal files aside under a name no file has; the new name of
    // the save, or "" with the reason in `error`.
    std::string PutAside(std::string& error) const;
    // Copies the newest generation that opens sound over the (missing) save; the generation
    // used, or 0 when none could be.
    int Restore() const;

  private:
    std::string savePath_;
};

// A save opened for the game: a damaged file is put aside and the newest good generation
// restored in its place, or a new save started when there is none. An empty file, or one
// with no keys, beside a generation that has some is damaged too, never a new game.
struct RecoveredSave {
    std::unique_ptr<SqliteSaveStore> store;
    std::string error;   // why no store could be opened at all
    std::string report;  // for the log: what was found and done, "" when the save was sound
    std::string notice;  // for the player: the same in a few words
};
RecoveredSave OpenSaveRecovering(const std::string& path, engine::Log* log = nullptr);

}  // namespace platform
