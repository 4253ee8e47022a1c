// Opening a save file: the checks that it is a save of this game, loading its values, and the
// setup of its connection for writing.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/log.h"
#include "platform/path_folder.h"
#include "platform/save_notice.h"
#include "platform/sqlite_save_format.h"
#include "platform/sqlite_save_store.h"
#include "platform/sqlite_statement.h"
#include "platform/sqlite_value_codec.h"

namespace platform {
namespace {

constexpr const char* kUpsert =
    "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
// A write-ahead log that rewinds is cut back to this size.
constexpr int kWalBytes = 256 * 1024;

// `path` as the path part of a file: URI.
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

SqliteSaveStore::SqliteSaveStore(std::string path, engine::Log* log)
    : path_(std::move(path)), log_(log) {}

SqliteSaveStore::~SqliteSaveStore() {
    Disconnect();
}

SqliteSaveStore::OpenResult SqliteSaveStore::Open(const std::string& path, engine::Log* log) {
    OpenResult result;
    if (path.empty()) {
        result.error = "no save file name given";
        return result;
    }
    std::unique_ptr<SqliteSaveStore> store(new SqliteSaveStore(path, log));
    result.error = store->Connect();
    // A file that reads but cannot be written (a full disk) still shows the player's progress.
    if (!result.error.empty() && !store->unwritable_.empty()) {
        std::string why = store->unwritable_;
        result.error = store->Connect(why);
    }
    result.damaged = store->damaged_;
    if (result.error.empty()) result.store = std::move(store);
    return result;
}

bool SqliteSaveStore::ReadValues(const std::string& path,
                                 std::vector<std::pair<std::string, SaveValue>>& values,
                                 std::string& error) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    bool read = rc == SQLITE_OK;
    if (read) {
        Statement rows(db, "SELECT key, type, value FROM save");
        read = rows.Prepared();
        while (read && (rc = rows.Step()) == SQLITE_ROW) {
            SaveValue value;
            if (ReadSqliteValue(rows.get(), 2, rows.Text(1), value))
                values.emplace_back(rows.Text(0), value);
        }
        read = read && rc == SQLITE_DONE;
    }
    if (!read) error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return read;
}

std::string SqliteSaveStore::Connect(const std::string& unwritable) {
    const bool inMemory = path_ == kInMemory;
    bool fresh = false;
    auto fail = [&](const std::string& what, const std::string& why) {
        // Closing the last connection would copy a WAL into the file; a refused file keeps
        // both as they are.
        if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Disconnect();
        return "save file " + path_ + " " + what + ": " + why;
    };
    auto refuse = [&](const std::string& why) {
        return fail("cannot be read", why + "; it is left untouched");
    };
    // SQLite's own verdict that the bytes are not a sound database, as opposed to a file of
    // another program or of a newer game.
    auto refuseDamaged = [&](const std::string& why) {
        damaged_ = true;
        return refuse(why);
    };
    auto refuseWithSqliteReason = [&](const std::string& why, int code) {
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return refuseDamaged(why);
        // Reading a file in WAL mode sets up the files beside it, which needs room on the disk.
        if (!readOnly_ && IsWriteFailure(code)) unwritable_ = why;
        return refuse(why);
    };
    auto failToWrite = [&](const std::string& why) {
        if (!fresh && IsWriteFailure(LastErrorCode(db_))) unwritable_ = why;
        return fail("cannot be opened", why);
    };

    readOnly_ = !unwritable.empty();
    damaged_ = false;
    unwritable_.clear();
    if (!inMemory) {
        struct stat info;
        std::string folder = FolderOf(path_);
        if (stat(path_.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) return refuse("it is a directory");
            if (!S_ISREG(info.st_mode)) return refuse("it is not a regular file");
            // SQLite would only say "unable to open database file".
            if (access(path_.c_str(), R_OK) != 0) return refuse(std::strerror(errno));
            // The journal lives beside the file, so a read-only folder means a read-only save.
            readOnly_ =
                readOnly_ || access(path_.c_str(), W_OK) != 0 || access(folder.c_str(), W_OK) != 0;
        } else if (errno != ENOENT) {
            return refuse(std::strerror(errno));
        } else if (access(folder.c_str(), W_OK) != 0) {
            // SQLite would say "unable to open database file" or "attempt to write a readonly
            // database".
            return fail("cannot be created", "the folder " + folder + " cannot be written (" +
                                                 std::strerror(errno) + ")");
        }
    }
    int flags = (readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        return fail("cannot be opened", db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    }
    // SQLite quietly falls back to reading only; every Save would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) readOnly_ = true;
    if (readOnly_) {
        // Without write access the journal's index cannot be set up; the file is then read as
        // it stands, without the last saves of a writer that was killed.
        std::string probe, error;
        if (!QueryText(db_, "SELECT count(*) FROM sqlite_master", probe, error)) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            rc = sqlite3_open_v2(("file:" + UriPath(path_) + "?immutable=1").c_str(), &db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
            if (rc != SQLITE_OK)
                return refuseWithSqliteReason(db_ != nullptr ? sqlite3_errmsg(db_) : error,
                                              LastErrorCode(db_));
        }
    }
    WaitBriefly(db_);

    // Everything up to the schema creation only reads, so a file that is not ours stays intact.
    SaveFormat format = CheckSaveFormat(db_);
    switch (format.verdict) {
        case SaveFormat::kFresh:
            fresh = true;
            break;
        case SaveFormat::kSave:
            break;
        case SaveFormat::kNotASave:
            return refuse(format.why);
        case SaveFormat::kDamaged:
            return refuseDamaged(format.why);
        case SaveFormat::kSqliteError:
            return refuseWithSqliteReason(format.why, format.code);
    }
    std::unordered_map<std::string, SaveValue> loaded;
    if (!fresh) {
        Statement rows(db_, "SELECT key, type, value FROM save");
        if (!rows.Prepared()) {
            return refuse(std::string("its save table has another layout (") + sqlite3_errmsg(db_) +
                          ")");
        }
        unreadable_.clear();
        while ((rc = rows.Step()) == SQLITE_ROW) {
            std::string key = rows.Text(0);
            SaveValue value;
            // One bad value costs only its own key, which then starts from its default.
            if (!ReadSqliteValue(rows.get(), 2, rows.Text(1), value)) {
                if (log_ != nullptr)
                    log_->Error("save file " + path_ + ": the value of key '" + key +
                                "' is not readable as " + rows.Text(1) + "; it starts over");
                unreadable_.push_back(std::move(key));
                continue;
            }
            loaded.emplace(std::move(key), std::move(value));
        }
        notice_ = UnreadableNotice(unreadable_);
        if (rc != SQLITE_DONE)
            return refuseWithSqliteReason(sqlite3_errmsg(db_), LastErrorCode(db_));
    }

    if (readOnly_) {
        values_ = std::move(loaded);
        problem_ =
            "save file " + path_ +
            (unwritable.empty() ? " is read-only" : " cannot be written (" + unwritable + ")") +
            ": the game plays on but does not save";
        if (log_ != nullptr) log_->Error(problem_);
        return "";
    }
    // Commits go to the WAL without fsync: that survives the process being killed, and only
    // the checkpointer pays for fsync, off the game thread.
    // The game's connection never waits for the disk: not at a commit, and not when a commit
    // starts the write-ahead log over (synchronous=NORMAL would sync its header then, on the
    // game thread). A commit is still in the file when the process dies; the checkpointer
    // syncs the log every kCheckpointInterval, which bounds what a power cut can take.
    std::string error, mode;
    if (!Exec(db_, "PRAGMA synchronous = OFF", error) ||
        !QueryText(db_, "PRAGMA journal_mode = WAL", mode, error) ||
        !Exec(db_, "PRAGMA wal_autocheckpoint = 0", error) ||
        // A long burst of saves can outrun the checkpointer; this trims the WAL afterwards.
        !Exec(db_, ("PRAGMA journal_size_limit = " + std::to_string(kWalBytes)).c_str(), error) ||
        (fresh && !CreateSaveSchema(db_, error)) ||
        (fresh && !inMemory && !PutSchemaOnDisk(db_, error))) {
        return failToWrite(error);
    }
    if (!inMemory && mode != "wal" && log_ != nullptr) {
        log_->Debug("save file " + path_ + " uses journal mode " + mode + " instead of wal");
    }
    // Prepared once: a batch of saves begins and commits a transaction, several times a second.
    for (auto [sql, statement] :
         {std::pair{kUpsert, &upsert_}, std::pair{"BEGIN IMMEDIATE", &begin_},
          std::pair{"COMMIT", &commit_}})
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK)
            return fail("cannot be opened", sqlite3_errmsg(db_));
    values_ = std::move(loaded);
    if (!inMemory) checkpointer_.Start(path_, db_, log_);
    return "";
}

void SqliteSaveStore::Disconnect() {
    checkpointer_.Stop();
    for (sqlite3_stmt** statement : {&upsert_, &begin_, &commit_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // Closing checkpoints the log into the file and deletes it; that must reach the disk.
    std::string ignored;
    if (db_ != nullptr && !readOnly_) Exec(db_, "PRAGMA synchronous = NORMAL", ignored);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace platform
