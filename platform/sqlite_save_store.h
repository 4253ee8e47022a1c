#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/save_store.h"
#include "platform/sqlite_checkpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
class Log;
}

namespace platform {

// The save store in an SQLite file, one row per key, readable with the sqlite3 shell.
// Reads come from a copy in memory; each Save (or each batch) is one small WAL commit without
// fsync, so it survives the process being killed, and a background thread checkpoints the WAL
// (sqlite_checkpointer.h). Opening and the checks of the file are in sqlite_save_open.cpp.
// A commit that fails keeps its values pending; they go with the next commit that works. A
// file that can be read but not written is loaded and kept read-only. Used from one thread.
class SqliteSaveStore : public SaveStore {
  public:
    struct OpenResult {
        std::unique_ptr<SqliteSaveStore> store;
        std::string error;
        // The file was refused because its bytes are damaged (not another program's file, not
        // a newer game's).
        bool damaged = false;
    };

    // Opens `path`, creating it when missing or empty; ":memory:" keeps everything in memory.
    // A file that cannot be read as a save file is refused and left as it is, and so is a
    // missing file in a folder that cannot be written. Write errors go to `log` when one is
    // given.
    static OpenResult Open(const std::string& path, engine::Log* log = nullptr);
    // Every value of the save file `path`, read without writing anything beside it (no journal
    // is set up); false with the reason in `error` when it cannot be read as a save.
    static bool ReadValues(const std::string& path,
                           std::vector<std::pair<std::string, SaveValue>>& values,
                           std::string& error);

    ~SqliteSaveStore() override;
    SqliteSaveStore(const SqliteSaveStore&) = delete;
    SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

    bool HasKey(const std::string& key) const override;
    std::optional<SaveValue> Load(const std::string& key) const override;
    void Save(const std::string& key, const SaveValue& value) override;
    void DeleteFile() override;
    std::vector<std::pair<std::string, SaveValue>> All() const override;
    bool ReplaceAll(const std::vector<std::pair<std::string, SaveValue>>& values,
                    std::string& error) override;
    void BeginBatch() override;
    void EndBatch() override;
    std::string Problem() const override { return problem_; }
    std::string Notice() const override { return notice_; }
    void SetNotice(std::string notice) { notice_ = std::move(notice); }
    // Keys whose stored value could not be read: each starts from its default, the rest of the
    // save plays on, and the row stays until its key is saved again.
    const std::vector<std::string>& Unreadable() const { return unreadable_; }

    // Saves from now on stay in memory; `why` is what Problem() reports.
    void KeepInMemoryOnly(const std::string& why);
    // Values saved but not yet in the file.
    size_t Pending() const { return pending_.size(); }

    const std::string& Path() const { return path_; }
    // Save calls made since the store opened, for benchmarks.
    int64_t SaveCalls() const { return saveCalls_; }

  private:
    static constexpr const char* kInMemory = ":memory:";

    SqliteSaveStore(std::string path, engine::Log* log);

    // Opens the file and loads it into values_; the reason on failure. With `unwritable`, the
    // reason it cannot be written, the file is opened only to be read.
    std::string Connect(const std::string& unwritable = "");
    void Disconnect();
    // Writes every pending value in one transaction; they stay pending when it fails.
    void Flush();
    // The pending keys quoted for a message, "'a', 'b'"; built only when a write fails.
    std::string PendingKeys() const;
    // The reason the transaction failed, or "".
    std::string CommitPending();
    // One upsert inside the open transaction; the reason it failed, or "".
    std::string Write(const std::string& key, const SaveValue& value);
    // Steps a prepared statement that returns no rows; the reason it failed, or "".
    std::string Run(sqlite3_stmt* statement);
    // Logs `line` unless the previous failure had the same `reason`.
    void ReportWriteError(const std::string& reason, const std::string& line);

    std::string path_;
    int64_t saveCalls_ = 0;
    engine::Log* log_;
    std::unordered_map<std::string, SaveValue> values_;
    std::map<std::string, SaveValue> pending_;
    int batchDepth_ = 0;
    bool readOnly_ = false;
    bool damaged_ = false;
    // Why the last Connect could read the file but not set it up for writing.
    std::string unwritable_;
    std::string problem_;
    std::string notice_;
    std::vector<std::string> unreadable_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    // The reason of the last write error, so that a failing disk logs once, not on every Save.
    std::string lastWriteError_;
    SqliteCheckpointer checkpointer_;
};

}  // namespace platform
