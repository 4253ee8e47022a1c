/*
 * Keeps numbered copies of a SQLite save and rebuilds the save from them when it turns out to be
 * broken. Keep is the path for a sound save: it copies the database to a ".new" file, checks that
 * copy, and only then shifts the generations by renaming. OpenSaveRecovering is the path at
 * startup: it opens the save and, if that is damaged or has lost its keys, calls PutAside, Restore
 * and a second open. That order matters, because Backup deletes whatever stands at its target
 * before it writes. The generations have no index: their state is just which file names exist.
 */
#include "platform/save_generations.h"
#include "platform/path_folder.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

// The journal files SQLite keeps beside a database.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// Results are ignored, so missing files are fine. The journals must go as well, since SQLite would
// take a leftover one as belonging to the next database of that name.
void RemoveWithJournals(const std::string& path) {
    unlink(path.c_str());
    for (const char* suffix : kJournalSuffixes) unlink((path + suffix).c_str());
}

// An open connection, closed when it goes.
class Connection {
  public:
    Connection(const std::string& path, int flags) {
        // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking, so one connection must not be used
        // by two threads at once.
        if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            error_ = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        // Waits up to five seconds for another connection's lock instead of failing at once.
        if (db_ != nullptr) sqlite3_busy_timeout(db_, 5000);
    }
    // SQLite can hand out a handle even when the open failed, and that needs closing too; a null
    // one is a no-op.
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Null after a failed open, and also after a failed Query, since both record into error_.
    sqlite3* get() const { return error_.empty() ? db_ : nullptr; }
    const std::string& error() const { return error_; }
    // The first column of the first row as text; "" and the reason in error() on failure.
    std::string Query(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                out = text != nullptr ? text : "";
            } else if (rc != SQLITE_DONE) {
                error_ = sqlite3_errmsg(db_);
            }
        } else {
            error_ = sqlite3_errmsg(db_);
        }
        // The error text is copied by now, and finalizing the null statement of a failed prepare
        // does nothing.
        sqlite3_finalize(stmt);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

// Copies the database of `source` into a new file `to` in one read of the source, so the copy
// is one consistent state however the game saves meanwhile. The copy keeps no journal beside
// it: it is a plain file that opens read-only. The reason on failure.
std::string Backup(sqlite3* source, const std::string& to) {
    RemoveWithJournals(to);
    Connection target(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (target.get() == nullptr) return target.error();
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source, "main");
    if (backup == nullptr) return sqlite3_errmsg(target.get());
    // -1 copies all pages in one step; a smaller count would let writes in between the steps.
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return sqlite3_errstr(rc);
    std::string mode = target.Query("PRAGMA journal_mode = DELETE");
    if (mode != "delete") return "the copy kept journal mode " + mode + ": " + target.error();
    return "";
}

// UTC to the second, so names sort by time whatever the time zone. Two calls in one second give
// the same text; PutAside adds a number for that.
std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

SaveGenerations::SaveGenerations(std::string savePath) : savePath_(std::move(savePath)) {}

std::string SaveGenerations::Path(int generation) const {
    return savePath_ + "." + std::to_string(generation);
}

std::string SaveGenerations::Keep(const ProgressTest& holdsProgress) const {
    Connection source(savePath_, SQLITE_OPEN_READWRITE);
    if (source.get() == nullptr) return source.error();
    std::string keys = source.Query("SELECT count(*) FROM save");
    if (!source.error().empty()) return source.error();
    // A save without keys is no error, but it leaves the generations untouched.
    if (keys == "0") return "";
    const std::string fresh = savePath_ + ".new";
    std::string error = Backup(source.get(), fresh);
    if (error.empty()) {
        // The copy holds exactly the pages that were read, so checking it checks the save.
        Connection copy(fresh, SQLITE_OPEN_READONLY);
        // SQLite answers with the single row "ok", or with rows of problems, of which Query
        // returns the first.
        std::string check = copy.get() != nullptr ? copy.Query("PRAGMA integrity_check") : "";
        if (check != "ok")
            error = "the copy fails the integrity check: " + (check.empty() ? copy.error() : check);
    }
    if (!error.empty()) {
        RemoveWithJournals(fresh);
        return error;
    }
    // A missing or unreadable file counts as holding no progress.
    auto holds = [&](const std::string& file) {
        std::vector<std::pair<std::string, SaveValue>> values;
        std::string ignored;
        if (!Exists(file) || !SqliteSaveStore::ReadValues(file, values, ignored)) return false;
        return holdsProgress ? holdsProgress(values) : !values.empty();
    };
    // The oldest generation makes room, unless it is the last copy of the player's progress:
    // then the one above it does.
    int oldest = kCount;
    // With three generations: if only ".3" holds progress and the new copy does not, oldest
    // becomes 2, so ".1" replaces ".2" and ".3" stays. If ".1" or ".2" holds progress too, ".2"
    // replaces ".3" as usual.
    if (holds(Path(kCount)) && !holds(fresh)) {
        bool newer = false;
        for (int g = 1; g < kCount && !newer; ++g) newer = holds(Path(g));
        if (!newer) oldest = kCount - 1;
    }
    // Runs from the oldest down, because a rename overwrites its target: each file must have moved
    // on before the one above takes its name.
    for (int g = oldest - 1; g >= 1; --g)
        if (Exists(Path(g))) std::rename(Path(g).c_str(), Path(g + 1).c_str());
    if (std::rename(fresh.c_str(), Path(1).c_str()) != 0) return std::strerror(errno);
    return "";
}

bool SaveGenerations::AnyWithKeys() const {
    for (int g = 1; g <= kCount; ++g) {
        std::vector<std::pair<std::string, SaveValue>> values;
        std::string ignored;
        if (Exists(Path(g)) && SqliteSaveStore::ReadValues(Path(g), values, ignored) &&
            !values.empty())
            return true;
    }
    return false;
}

std::string SaveGenerations::PutAside(std::string& error) const {
    const std::string base = savePath_ + ".damaged-" + Stamp();
    std::string aside = base;
    // Tries the base name, then "-2", "-3" and so on. A lone "-wal" also blocks a name, or the
    // journal renamed below would overwrite it.
    for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);
    if (std::rename(savePath_.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return "";
    }
    // The journals follow under the same new name, since a "-wal" can hold commits that the main
    // file lacks, and SQLite finds it by name only.
    for (const char* suffix : kJournalSuffixes)
        if (Exists(savePath_ + suffix))
            std::rename((savePath_ + suffix).c_str(), (aside + suffix).c_str());
    return aside;
}

int SaveGenerations::Restore() const {
    for (int g = 1; g <= kCount; ++g) {
        if (!Exists(Path(g))) continue;
        std::string error;
        {
            Connection source(Path(g), SQLITE_OPEN_READONLY);
            error = source.get() != nullptr ? Backup(source.get(), savePath_) : source.error();
        }
        // A copy counts only if the store itself can open it; that trial store is closed again at
        // once.
        if (error.empty() && SqliteSaveStore::Open(savePath_).store) return g;
        // Clears the failed try, so that nothing of it is left at the save's path when 0 is
        // returned.
        RemoveWithJournals(savePath_);
    }
    return 0;
}

RecoveredSave OpenSaveRecovering(const std::string& path, engine::Log* log) {
    RecoveredSave result;
    SaveGenerations generations(path);
    struct stat info;
    // Looked up before the open, so that a save which was never there is not taken below for one
    // that lost its keys.
    bool existed = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    bool emptyFile = existed && info.st_size == 0;
    SqliteSaveStore::OpenResult opened;
    // An empty save beside a copy with keys lost its bytes; starting a new game in it would
    // soon rotate that copy out too. It is put aside only where it can be.
    if (emptyFile && access(FolderOf(path).c_str(), W_OK) == 0 && generations.AnyWithKeys()) {
        opened.error = "save file " + path + " is empty";
    } else {
        opened = SqliteSaveStore::Open(path, log);
        if (opened.store && existed && !emptyFile && opened.store->All().empty() &&
            opened.store->Problem().empty() && generations.AnyWithKeys()) {
            // Closes the store before PutAside renames its file.
            opened.store.reset();
            opened.error = "save file " + path + " has no keys";
        } else if (opened.store || !opened.damaged) {
            // Either the save is sound, or it failed for a reason other than damage; then the file
            // stays where it is and the caller gets the error.
            result.store = std::move(opened.store);
            result.error = opened.error;
            return result;
        }
    }
    std::string why;
    std::string aside = generations.PutAside(why);
    if (aside.empty()) {
        // Stops without a store, because going on would make Restore write over the damaged save.
        result.error = opened.error + "; it could not be put aside (" + why + ")";
        return result;
    }
    int restored = generations.Restore();
    // After a restore this opens the copy; with 0 the path is free and the open starts a new save.
    auto reopened = SqliteSaveStore::Open(path, log);
    if (!reopened.store) {
        result.error = reopened.error;
        return result;
    }
    result.store = std::move(reopened.store);
    result.report = opened.error + ", kept as " + aside + "; ";
    if (restored > 0) {
        result.report += "restored the copy " + generations.Path(restored);
        result.notice = "Save damaged: restored an earlier copy";
    } else {
        result.report += "no sound copy was found, so a new game starts";
        result.notice = "Save damaged: starting a new game";
    }
    return result;
}

}  // namespace platform
