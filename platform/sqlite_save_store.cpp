/*
 * Serves reads from values_, a map in memory, and carries writes to SQLite through pending_, a
 * second map holding what the file does not have yet. Save puts a value in both maps and, outside
 * a batch, calls Flush, which reconnects if DeleteFile closed the file, commits pending_ and hands
 * the count to the checkpointer. A failed commit leaves pending_ as it was, so the next Flush
 * tries the same values again. Errors travel up as strings, where an empty one means success.
 */
#include "platform/sqlite_save_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/log.h"
#include "platform/sqlite_statement.h"
#include "platform/sqlite_value_codec.h"

namespace platform {
namespace {

// A file that is already absent counts as removed; other failures are appended, so one of them
// does not stop the caller's remaining deletions.
void RemoveIfPresent(const std::string& path, std::string& errors) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        errors += (errors.empty() ? "" : "; ") + path + ": " + std::strerror(errno);
    }
}

}  // namespace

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
    // Keyed by name, so saving 'a' three times and 'b' once in a batch leaves two rows to write,
    // with the last 'a'.
    pending_[key] = value;
    if (batchDepth_ == 0) Flush();
}

bool SqliteSaveStore::ReplaceAll(const std::vector<std::pair<std::string, SaveValue>>& values,
                                 std::string& error) {
    // Unlike Flush, this does not reconnect after DeleteFile.
    if (readOnly_ || db_ == nullptr) {
        error = problem_.empty() ? "save file " + path_ + " is not open for writing" : problem_;
        return false;
    }
    std::string ignored;
    // The rollback's own message goes to `ignored`, so `error` keeps the reason of the step that
    // failed.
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
    // These values predate the replacement; left here, the next Flush would write them over it.
    pending_.clear();
    return true;
}

void SqliteSaveStore::BeginBatch() {
    ++batchDepth_;
}

void SqliteSaveStore::EndBatch() {
    // Batches nest: after two BeginBatch calls the first EndBatch lowers the depth to 1 and only
    // the second flushes. An unmatched EndBatch does nothing.
    if (batchDepth_ > 0 && --batchDepth_ == 0) Flush();
}

void SqliteSaveStore::KeepInMemoryOnly(const std::string& why) {
    readOnly_ = true;
    problem_ = why;
}

void SqliteSaveStore::Flush() {
    if (pending_.empty() || readOnly_) return;
    if (db_ == nullptr) {
        // After DeleteFile the next Save starts a new file.
        std::string error = Connect();
        if (!error.empty()) {
            problem_ = error;
            ReportWriteError(error, "could not save " + PendingKeys() + ": " + error);
            return;
        }
        if (readOnly_) return;
        // Connect has just replaced values_ with what the file holds, so the values still waiting
        // must be laid over it again.
        for (auto& [key, value] : pending_) values_[key] = value;
    }
    std::string why = CommitPending();
    if (!why.empty()) {
        problem_ = "save file " + path_ + ": could not save: " + why;
        ReportWriteError(why, "save file " + path_ + ": could not save " + PendingKeys() + ": " +
                                  why + "; kept to be saved later");
        return;
    }
    auto written = static_cast<int>(pending_.size());
    pending_.clear();
    problem_.clear();
    if (!lastWriteError_.empty()) {
        lastWriteError_.clear();
        if (log_ != nullptr) log_->Debug("save file " + path_ + ": saving works again");
    }
    checkpointer_.Wrote(written);
    checkpointer_.SyncIfOverdue(db_);
    std::string checkpointError = checkpointer_.TakeError();
    if (!checkpointError.empty() && log_ != nullptr)
        log_->Error("save file " + path_ + ": checkpoint failed: " + checkpointError);
}

std::string SqliteSaveStore::PendingKeys() const {
    std::string keys;
    for (auto& [key, value] : pending_) keys += (keys.empty() ? "'" : ", '") + key + "'";
    return keys;
}

std::string SqliteSaveStore::CommitPending() {
    // One value commits by itself; a statement is a transaction of its own.
    if (pending_.size() == 1) return Write(pending_.begin()->first, pending_.begin()->second);
    std::string error = Run(begin_), ignored;
    // No transaction was opened, so there is nothing to roll back.
    if (!error.empty()) return error;
    for (auto& [key, value] : pending_) {
        error = Write(key, value);
        if (!error.empty()) {
            Exec(db_, "ROLLBACK", ignored);
            return error;
        }
    }
    error = Run(commit_);
    // A COMMIT that fails, for example because the file is busy, can leave the transaction open,
    // and the next BEGIN would then fail.
    if (!error.empty()) Exec(db_, "ROLLBACK", ignored);
    return error;
}

std::string SqliteSaveStore::Write(const std::string& key, const SaveValue& value) {
    // Bound text must stay alive until the step.
    std::string text;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, SqliteTypeName(value), -1, SQLITE_STATIC);
    BindSqliteValue(upsert_, 3, value, text);
    return Run(upsert_);
}

std::string SqliteSaveStore::Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    // The message is copied before the reset, as later calls on the connection may replace it. The
    // reset lets the statement be bound again.
    std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    return why;
}

void SqliteSaveStore::ReportWriteError(const std::string& reason, const std::string& line) {
    // Compares the reason, not the line: the line names the pending keys, which change while the
    // same failure lasts. Flush clears the stored reason once a commit works.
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
    // The side files go too, since SQLite could apply a leftover journal to a new file of the same
    // name.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        RemoveIfPresent(path_ + suffix, errors);
    }
    if (!errors.empty()) ReportWriteError(errors, "save file " + path_ + " not deleted: " + errors);
}

std::vector<std::pair<std::string, SaveValue>> SqliteSaveStore::All() const {
    std::vector<std::pair<std::string, SaveValue>> all(values_.begin(), values_.end());
    // The map has no fixed order; sorting by key makes the result repeatable.
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

}  // namespace platform
