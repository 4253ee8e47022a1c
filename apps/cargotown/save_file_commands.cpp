/*
 * Carries out --export-save and --import-save on the save file of the data folder, without
 * starting a game. Export opens the store and writes its values as text. Import does its checks
 * first: it reads, parses and checks the given file, then takes the folder's lock, opens the store
 * and replaces its contents. Each step that fails prints one message and gives status 1.
 */
#include "apps/cargotown/save_file_commands.h"

#include <cstdio>
#include <string>

#include "game/progression/save_key_table.h"
#include "platform/data_dir.h"
#include "platform/save_generations.h"
#include "platform/save_lock.h"
#include "platform/save_transfer.h"

namespace driver {

namespace {

// Returns the exit status so that a caller can report and leave in one statement, return
// Fail(...).
int Fail(const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return 1;
}

// The save file of the data folder, or "" when the folder keeps nothing on disk.
std::string SavePath(const Options& options) {
    // An in-memory save would be gone when the command ends, so both callers treat the empty path
    // as an error.
    if (options.dataDir == ":memory:") return "";
    std::string dir = options.dataDir.empty() ? platform::DefaultDataDir() : options.dataDir;
    return dir + "/" + platform::kSaveFileName;
}

}  // namespace

int ExportSaveFile(const Options& options) {
    std::string path = SavePath(options);
    if (path.empty()) return Fail("--export-save needs a data folder, not :memory:");
    auto opened = platform::SqliteSaveStore::Open(path);
    if (!opened.store) return Fail(opened.error);
    std::string error;
    if (!platform::WriteSaveFile(options.exportSave,
                                 platform::ExportSaveText(game::ExportedValues(*opened.store)),
                                 error))
        return Fail(error);
    return 0;
}

// The order matters: nothing in the data folder is created, locked or opened until the given file
// has passed both checks.
int ImportSaveFile(const Options& options) {
    std::string path = SavePath(options);
    if (path.empty()) return Fail("--import-save needs a data folder, not :memory:");
    std::string text, error;
    platform::SaveValues values;
    if (!platform::ReadSaveFile(options.importSave, text, error))
        return Fail(error + "; the save is left as it was");
    // The || runs CheckSaveValues only on values that parsed, and whichever of the two fails
    // leaves its reason in error.
    if (!platform::ParseSaveText(text, values, error) || !game::CheckSaveValues(values, error))
        return Fail(options.importSave + ": " + error + "; the save is left as it was");
    // SavePath joins with "/", so there is always a slash to find: "/tmp/a/SaveData.db" gives
    // "/tmp/a".
    std::string folder = path.substr(0, path.rfind('/'));
    if (!platform::EnsureDir(folder, error)) return Fail("data folder " + folder + ": " + error);
    // A running game would go on writing its own values over the imported ones.
    platform::SaveLock lock(folder);
    // The lock lives until the function returns. The store is declared after it and so is
    // destroyed first, which keeps the folder locked until the store is gone.
    if (!lock.Held()) return Fail(lock.Error() + "; the save is left as it was");
    // A damaged save is put aside as at a start, never overwritten.
    auto opened = platform::OpenSaveRecovering(path);
    if (!opened.store) return Fail(opened.error);
    // A report does not stop the import: the line goes to stderr, and the status is still 0 if the
    // replacement succeeds.
    if (!opened.report.empty()) std::fprintf(stderr, "error: %s\n", opened.report.c_str());
    // Swaps the whole contents instead of merging, so keys missing from the imported file do not
    // linger from the old save.
    if (!opened.store->ReplaceAll(values, error))
        return Fail("cannot import into " + path + ": " + error);
    std::printf("imported %zu keys into %s\n", values.size(), path.c_str());
    return 0;
}

}  // namespace driver
