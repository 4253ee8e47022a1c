#include "platform/sqlite_statement.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// SQLite's own busy wait sleeps a millisecond or more between tries, a stall of its own
// when the checkpointer holds a lock for a fraction of that; this one tries again every 50 µs
// for up to kBusyTimeoutMs.
int RetrySoon(void* /*unused*/, int tries) {
    constexpr int kPauseMicros = 50;
    if (tries >= kBusyTimeoutMs * 1000 / kPauseMicros) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(kPauseMicros));
    return 1;
}

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

int Statement::Step() {
    return sqlite3_step(stmt_);
}

std::string Statement::Text(int column) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text != nullptr ? std::string(text, sqlite3_column_bytes(stmt_, column)) : "";
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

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

int LastErrorCode(sqlite3* db) {
    return db != nullptr ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
}

bool IsWriteFailure(int code) {
    return code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_CANTOPEN ||
           code == SQLITE_READONLY || code == SQLITE_PERM;
}

void WaitBriefly(sqlite3* db) {
    sqlite3_busy_handler(db, &RetrySoon, nullptr);
}

}  // namespace platform
