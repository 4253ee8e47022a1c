#include "platform/sqlite_save_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/log.h"
#include "platform/save_notice.h"
#include "platform/sqlite_value_codec.h"

namespace platform {
namespace {

constexpr const char* kInMemory = ":memory:";
// Stored as the file's user_version; a file of another version is refused, never rewritten.
constexpr int kFormatVersion = 1;
// WITHOUT ROWID keeps a row in one b-tree, so a Save usually appends a single page to the WAL.
// `value` has no declared type so SQLite keeps numbers and text exactly as bound.
std::string CreateSchemaSql() {
    return "BEGIN;"
           "CREATE TABLE save(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)"
           " WITHOUT ROWID;"
           "PRAGMA user_version = " +
           std::to_string(kFormatVersion) + "; COMMIT;";
}
constexpr const char* kUpsert =
    "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr int kBusyTimeoutMs = 5000;
constexpr int kWritesPerCheckpoint = 256;
// A write-ahead log that rewinds is cut back to this size; one that has not rewound by the
// bound (about a megabyte of 4 KB pages) is truncated by the checkpointer.
constexpr int kWalBytes = 256 * 1024;
constexpr int kWalFramesBound = 256;
constexpr auto kCheckpointInterval = std::chrono::seconds(1);
// Past this without a sync the game thread syncs itself: well inside the two seconds a power
// cut may take, and rare, since the checkpointer syncs every second.
constexpr auto kSyncOverdue = std::chrono::milliseconds(1500);

int64_t SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return stmt_ != nullptr; }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }
    std::string Text(int column) const {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text != nullptr ? std::string(text, sqlite3_column_bytes(stmt_, column)) : "";
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

// A new file stays empty until a checkpoint gets through the whole log, and SQLite drops the
// log of an empty file when it next opens it: however much of the log was synced, a power cut
// before that checkpoint would take all of it. Checkpointing the schema once, synced, closes
// that gap at the cost of a few syncs when a save is created.
bool PutSchemaOnDisk(sqlite3* db, std::string& error) {
    return Exec(db, "PRAGMA synchronous = FULL", error) &&
           Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", error) &&
           Exec(db, "PRAGMA synchronous = OFF", error);
}

// The first column of the first row as text.
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    Statement stmt(db, sql);
    int rc = stmt.Prepared() ? stmt.Step() : SQLITE_ERROR;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    out = rc == SQLITE_ROW ? stmt.Text(0) : "";
    return true;
}

// SQLite's own busy wait sleeps a millisecond or more between tries, a stall of its own
// when the checkpointer holds a lock for a fraction of that; this one tries again every 50 µs
// for up to kBusyTimeoutMs.
int RetrySoon(void* /*unused*/, int tries) {
    constexpr int kPauseMicros = 50;
    if (tries >= kBusyTimeoutMs * 1000 / kPauseMicros) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(kPauseMicros));
    return 1;
}

void WaitBriefly(sqlite3* db) {
    sqlite3_busy_handler(db, &RetrySoon, nullptr);
}

// SQLite's primary codes for a write the disk or the system refused.
bool IsWriteFailure(int code) {
    return code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_CANTOPEN ||
           code == SQLITE_READONLY || code == SQLITE_PERM;
}

// The report of a damaged file can run to many lines; the first few tell enough.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

std::string Folder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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

void RemoveIfPresent(const std::string& path, std::string& errors) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        errors += (errors.empty() ? "" : "; ") + path + ": " + std::strerror(errno);
    }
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
    auto refuseWithSqliteReason = [&](const std::string& why) {
        int code = db_ != nullptr ? sqlite3_errcode(db_) & 0xff : SQLITE_OK;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return refuseDamaged(why);
        // Reading a file in WAL mode sets up the files beside it, which needs room on the disk.
        if (!readOnly_ && IsWriteFailure(code)) unwritable_ = why;
        return refuse(why);
    };
    auto failToWrite = [&](const std::string& why) {
        if (!fresh && IsWriteFailure(sqlite3_errcode(db_) & 0xff)) unwritable_ = why;
        return fail("cannot be opened", why);
    };

    readOnly_ = !unwritable.empty();
    damaged_ = false;
    unwritable_.clear();
    if (!inMemory) {
        struct stat info;
        std::string folder = Folder(path_);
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
                return refuseWithSqliteReason(db_ != nullptr ? sqlite3_errmsg(db_) : error);
        }
    }
    WaitBriefly(db_);

    // Everything up to the schema creation only reads, so a file that is not ours stays intact.
    {
        Statement schema(db_,
                         "SELECT count(*), count(*) FILTER (WHERE type = 'table' AND name = 'save')"
                         " FROM sqlite_master");
        if (!schema.Prepared() || schema.Step() != SQLITE_ROW) {
            return refuseWithSqliteReason(sqlite3_errmsg(db_));
        }
        int objects = sqlite3_column_int(schema.get(), 0);
        bool hasTable = sqlite3_column_int(schema.get(), 1) == 1;
        std::string version, error;
        if (!QueryText(db_, "PRAGMA user_version", version, error))
            return refuseWithSqliteReason(error);
        fresh = objects == 0 && version == "0";
        if (!fresh) {
            if (std::atoi(version.c_str()) > kFormatVersion) {
                return refuse("it was written by a newer version of the game (format " + version +
                              ")");
            }
            if (!hasTable) return refuse("it has no save table");
            if (version != std::to_string(kFormatVersion)) {
                return refuse("it has an unknown format version " + version);
            }
            std::string check;
            if (!QueryText(db_, "PRAGMA quick_check", check, error))
                return refuseWithSqliteReason(error);
            if (check != "ok") return refuseDamaged("it is damaged (" + OneLine(check) + ")");
        }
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
        if (rc != SQLITE_DONE) return refuseWithSqliteReason(sqlite3_errmsg(db_));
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
        (fresh && !Exec(db_, CreateSchemaSql().c_str(), error)) ||
        (fresh && !inMemory && !PutSchemaOnDisk(db_, error))) {
        return failToWrite(error);
    }
    if (!inMemory && mode != "wal" && log_ != nullptr) {
        log_->Debug("save file " + path_ + " uses journal mode " + mode + " instead of wal");
    }
    if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
        SQLITE_OK) {
        return fail("cannot be opened", sqlite3_errmsg(db_));
    }
    values_ = std::move(loaded);
    if (!inMemory) StartCheckpointer();
    return "";
}

void SqliteSaveStore::Disconnect() {
    StopCheckpointer();
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    // Closing checkpoints the log into the file and deletes it; that must reach the disk.
    std::string ignored;
    if (db_ != nullptr && !readOnly_) Exec(db_, "PRAGMA synchronous = NORMAL", ignored);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteSaveStore::StartCheckpointer() {
    sqlite3* db = nullptr;
    std::string mode, error;
    int rc =
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        WaitBriefly(db);
        // A connection learns that the file is in WAL mode only by reading it; until then a
        // checkpoint is a silent no-op.
        QueryText(db, "PRAGMA journal_mode", mode, error);
    } else {
        error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    if (mode == "wal") {
        {
            std::lock_guard lock(mutex_);
            stop_ = false;
        }
        writesSinceCheckpoint_ = 0;
        lastSyncMicros_ = SteadyMicros();
        checkpointer_ = std::thread([this, db] {
            CheckpointLoop(db);
            sqlite3_close_v2(db);
        });
        return;
    }
    sqlite3_close_v2(db);
    // Without the thread the WAL would grow forever; the game thread checkpoints instead, and
    // then must sync as it does.
    std::string ignored;
    Exec(db_, "PRAGMA synchronous = NORMAL", ignored);
    Exec(db_, "PRAGMA wal_autocheckpoint = 1000", ignored);
    if (!error.empty() && log_ != nullptr) {
        log_->Error("save file " + path_ + ": background checkpoints unavailable: " + error);
    }
}

void SqliteSaveStore::StopCheckpointer() {
    if (!checkpointer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    checkpointer_.join();
}

void SqliteSaveStore::CheckpointLoop(sqlite3* db) {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait_for(lock, kCheckpointInterval, [this] {
            return stop_ || writesSinceCheckpoint_.load() >= kWritesPerCheckpoint;
        });
        if (stop_) return;
        if (writesSinceCheckpoint_.exchange(0) == 0) {
            lastSyncMicros_ = SteadyMicros();  // nothing written, nothing to sync
            continue;
        }
        lock.unlock();
        int64_t started = SteadyMicros();
        int frames = 0;
        int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, nullptr);
        // A writer that starts while a checkpoint runs cannot rewind the log, so under steady
        // saving it can keep growing; past the bound a second checkpoint rewinds and truncates
        // it, holding the game's next save for that one checkpoint.
        if (rc == SQLITE_OK && frames > kWalFramesBound)
            rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                           nullptr);
        if (rc == SQLITE_OK) lastSyncMicros_ = started;
        // Busy only means a writer was in the way; the next round catches up.
        std::string error = rc == SQLITE_OK || rc == SQLITE_BUSY ? "" : sqlite3_errmsg(db);
        lock.lock();
        if (!error.empty()) {
            checkpointError_ = error;
            hasCheckpointError_ = true;
        }
    }
}

void SqliteSaveStore::SyncIfOverdue() {
    if (!checkpointer_.joinable()) return;
    int64_t now = SteadyMicros();
    auto overdue = std::chrono::duration_cast<std::chrono::microseconds>(kSyncOverdue).count();
    if (now - lastSyncMicros_.load() < overdue) return;
    // With synchronous=NORMAL a checkpoint syncs the log first; busy means the checkpointer
    // is syncing right now.
    std::string ignored;
    Exec(db_, "PRAGMA synchronous = NORMAL", ignored);
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    Exec(db_, "PRAGMA synchronous = OFF", ignored);
    if (rc == SQLITE_OK) lastSyncMicros_ = now;
}

bool SqliteSaveStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

std::optional<SaveValue> SqliteSaveStore::Load(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqliteSaveStore::Save(const std::string& key, const SaveValue& value) {
    ++saveCalls_;
    values_[key] = value;
    pending_[key] = value;
    if (batchDepth_ == 0) Flush();
}

bool SqliteSaveStore::ReplaceAll(const std::vector<std::pair<std::string, SaveValue>>& values,
                                 std::string& error) {
    if (readOnly_ || db_ == nullptr) {
        error = problem_.empty() ? "save file " + path_ + " is not open for writing" : problem_;
        return false;
    }
    std::string ignored;
    auto rollback = [&] {
        Exec(db_, "ROLLBACK", ignored);
        return false;
    };
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    if (!Exec(db_, "DELETE FROM save", error)) return rollback();
    for (auto& [key, value] : values) {
        error = Write(key, value);
        if (!error.empty()) return rollback();
    }
    if (!Exec(db_, "COMMIT", error)) return rollback();
    values_ = {values.begin(), values.end()};
    pending_.clear();
    return true;
}

void SqliteSaveStore::BeginBatch() {
    ++batchDepth_;
}

void SqliteSaveStore::EndBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0) Flush();
}

void SqliteSaveStore::KeepInMemoryOnly(const std::string& why) {
    readOnly_ = true;
    problem_ = why;
}

void SqliteSaveStore::Flush() {
    if (pending_.empty() || readOnly_) return;
    std::string keys;
    for (auto& [key, value] : pending_) keys += (keys.empty() ? "'" : ", '") + key + "'";
    if (db_ == nullptr) {
        // After DeleteFile the next Save starts a new file.
        std::string error = Connect();
        if (!error.empty()) {
            problem_ = error;
            ReportWriteError(error, "could not save " + keys + ": " + error);
            return;
        }
        if (readOnly_) return;
        for (auto& [key, value] : pending_) values_[key] = value;
    }
    std::string why = CommitPending();
    if (!why.empty()) {
        problem_ = "save file " + path_ + ": could not save: " + why;
        ReportWriteError(why, "save file " + path_ + ": could not save " + keys + ": " + why +
                                  "; kept to be saved later");
        return;
    }
    auto written = static_cast<int>(pending_.size());
    pending_.clear();
    problem_.clear();
    if (!lastWriteError_.empty()) {
        lastWriteError_.clear();
        if (log_ != nullptr) log_->Debug("save file " + path_ + ": saving works again");
    }
    if (checkpointer_.joinable() &&
        writesSinceCheckpoint_.fetch_add(written, std::memory_order_relaxed) + written >=
            kWritesPerCheckpoint) {
        std::lock_guard lock(mutex_);
        wake_.notify_one();
    }
    SyncIfOverdue();
    if (hasCheckpointError_.load(std::memory_order_relaxed)) {
        std::string message;
        {
            std::lock_guard lock(mutex_);
            message.swap(checkpointError_);
            hasCheckpointError_ = false;
        }
        if (log_ != nullptr) log_->Error("save file " + path_ + ": checkpoint failed: " + message);
    }
}

std::string SqliteSaveStore::CommitPending() {
    // One value commits by itself; a statement is a transaction of its own.
    if (pending_.size() == 1) return Write(pending_.begin()->first, pending_.begin()->second);
    std::string error, ignored;
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return error;
    for (auto& [key, value] : pending_) {
        error = Write(key, value);
        if (!error.empty()) {
            Exec(db_, "ROLLBACK", ignored);
            return error;
        }
    }
    if (!Exec(db_, "COMMIT", error)) {
        Exec(db_, "ROLLBACK", ignored);
        return error;
    }
    return "";
}

std::string SqliteSaveStore::Write(const std::string& key, const SaveValue& value) {
    // Bound text must stay alive until the step.
    std::string text;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, SqliteTypeName(value), -1, SQLITE_STATIC);
    BindSqliteValue(upsert_, 3, value, text);
    int rc = sqlite3_step(upsert_);
    std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    return why;
}

void SqliteSaveStore::ReportWriteError(const std::string& reason, const std::string& line) {
    if (reason == lastWriteError_) return;
    lastWriteError_ = reason;
    if (log_ != nullptr) {
        log_->Error(line);
    } else {
        std::fprintf(stderr, "error: %s\n", line.c_str());
    }
}

void SqliteSaveStore::DeleteFile() {
    // The file is about to go, so closing need not copy the WAL into it first.
    if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Disconnect();
    values_.clear();
    pending_.clear();
    problem_.clear();
    if (path_ == kInMemory) return;
    std::string errors;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        RemoveIfPresent(path_ + suffix, errors);
    }
    if (!errors.empty()) ReportWriteError(errors, "save file " + path_ + " not deleted: " + errors);
}

std::vector<std::pair<std::string, SaveValue>> SqliteSaveStore::All() const {
    std::vector<std::pair<std::string, SaveValue>> all(values_.begin(), values_.end());
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

}  // namespace platform
