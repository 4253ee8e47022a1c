#pragma once
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A prepared statement, finalized when it goes out of scope.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return stmt_ != nullptr; }
    int Step();
    sqlite3_stmt* get() const { return stmt_; }
    std::string Text(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs `sql`; false with SQLite's message in `error` when it fails.
bool Exec(sqlite3* db, const char* sql, std::string& error);
// The first column of the first row as text ("" without a row).
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& error);
// The primary code of the connection's last error.
int LastErrorCode(sqlite3* db);
// SQLite's primary codes for a write the disk or the system refused.
bool IsWriteFailure(int code);
// A connection waits out a lock held by another one (the checkpointer's) in short pauses.
void WaitBriefly(sqlite3* db);

}  // namespace platform
