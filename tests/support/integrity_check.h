#pragma once
#include <sqlite3.h>

#include <string>

namespace testing_support {

// SQLite's integrity check of the file at `path`: "ok", its findings, or why it did not open.
inline std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    if (result.empty()) result = sqlite3_errmsg(db);
    sqlite3_close(db);
    return result;
}

}  // namespace testing_support
