#include "platform/sqlite_checkpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/log.h"
#include "platform/sqlite_statement.h"

namespace platform {
namespace {

constexpr int kWritesPerCheckpoint = 256;
// A write-ahead log that has not rewound by this bound (about a megabyte of 4 KB pages) is
// truncated.
constexpr int kWalFramesBound = 256;
constexpr auto kCheckpointInterval = std::chrono::seconds(1);
// Past this without a sync the game thread syncs itself: well inside the two seconds a power
// cut may take, and rare, since the thread syncs every second.
constexpr auto kSyncOverdue = std::chrono::milliseconds(1500);

int64_t SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void SqliteCheckpointer::Start(const std::string& path, sqlite3* gameDb, engine::Log* log) {
    sqlite3* db = nullptr;
    std::string mode, error;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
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
        thread_ = std::thread([this, db] {
            Loop(db);
            sqlite3_close_v2(db);
        });
        return;
    }
    sqlite3_close_v2(db);
    // Without the thread the WAL would grow forever; the game thread checkpoints instead, and
    // then must sync as it does.
    std::string ignored;
    Exec(gameDb, "PRAGMA synchronous = NORMAL", ignored);
    Exec(gameDb, "PRAGMA wal_autocheckpoint = 1000", ignored);
    if (!error.empty() && log != nullptr) {
        log->Error("save file " + path + ": background checkpoints unavailable: " + error);
    }
}

void SqliteCheckpointer::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SqliteCheckpointer::Loop(sqlite3* db) {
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
            error_ = error;
            hasError_ = true;
        }
    }
}

void SqliteCheckpointer::Wrote(int count) {
    if (!thread_.joinable()) return;
    if (writesSinceCheckpoint_.fetch_add(count, std::memory_order_relaxed) + count >=
        kWritesPerCheckpoint) {
        std::lock_guard lock(mutex_);
        wake_.notify_one();
    }
}

void SqliteCheckpointer::SyncIfOverdue(sqlite3* gameDb) {
    if (!thread_.joinable()) return;
    int64_t now = SteadyMicros();
    auto overdue = std::chrono::duration_cast<std::chrono::microseconds>(kSyncOverdue).count();
    if (now - lastSyncMicros_.load() < overdue) return;
    // With synchronous=NORMAL a checkpoint syncs the log first; busy means the thread is
    // syncing right now.
    std::string ignored;
    Exec(gameDb, "PRAGMA synchronous = NORMAL", ignored);
    int rc =
        sqlite3_wal_checkpoint_v2(gameDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    Exec(gameDb, "PRAGMA synchronous = OFF", ignored);
    if (rc == SQLITE_OK) lastSyncMicros_ = now;
}

std::string SqliteCheckpointer::TakeError() {
    if (!hasError_.load(std::memory_order_relaxed)) return "";
    std::lock_guard lock(mutex_);
    hasError_ = false;
    std::string message;
    message.swap(error_);
    return message;
}

}  // namespace platform
