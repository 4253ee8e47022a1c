#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {
class Log;
}

namespace platform {

// The background thread of a save file: it syncs the write-ahead log to the disk every
// second (or sooner after many writes) and copies it into the file, so the game's own commits
// never wait for the disk and a power cut takes at most what came after the last sync.
class SqliteCheckpointer {
  public:
    SqliteCheckpointer() = default;
    ~SqliteCheckpointer() { Stop(); }
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // Starts the thread on a connection of its own to `path`. When it cannot (the file is not
    // in WAL mode), the game's connection `gameDb` checkpoints and syncs by itself instead.
    void Start(const std::string& path, sqlite3* gameDb, engine::Log* log);
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // `count` values were committed; enough of them wake the thread before its second is up.
    void Wrote(int count);
    // Syncs on the game thread when the thread has fallen behind, so that a starved thread
    // does not stretch what a power cut can take.
    void SyncIfOverdue(sqlite3* gameDb);
    // The last checkpoint failure since the previous call, or "".
    std::string TakeError();

  private:
    void Loop(sqlite3* db);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;  // guarded by mutex_
    std::string error_;  // guarded by mutex_
    std::atomic<bool> hasError_{false};
    std::atomic<int> writesSinceCheckpoint_{0};
    // When a checkpoint last synced the log (steady clock, microseconds).
    std::atomic<int64_t> lastSyncMicros_{0};
};

}  // namespace platform
