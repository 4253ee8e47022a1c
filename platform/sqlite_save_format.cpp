#include "platform/sqlite_save_format.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sqlite_statement.h"

namespace platform {
namespace {

// Stored as the file's user_version; a file of another version is refused, never rewritten.
constexpr int kFormatVersion = 1;

// The report of a damaged file can run to many lines; the first few tell enough.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

SaveFormat Refused(SaveFormat::Verdict verdict, std::string why, int code = 0) {
    return {verdict, std::move(why), code};
}

}  // namespace

SaveFormat CheckSaveFormat(sqlite3* db) {
    Statement schema(db,
                     "SELECT count(*), count(*) FILTER (WHERE type = 'table' AND name = 'save')"
                     " FROM sqlite_master");
    if (!schema.Prepared() || schema.Step() != SQLITE_ROW)
        return Refused(SaveFormat::kSqliteError, sqlite3_errmsg(db), LastErrorCode(db));
    int objects = sqlite3_column_int(schema.get(), 0);
    bool hasTable = sqlite3_column_int(schema.get(), 1) == 1;
    std::string version, error;
    if (!QueryText(db, "PRAGMA user_version", version, error))
        return Refused(SaveFormat::kSqliteError, error, LastErrorCode(db));
    if (objects == 0 && version == "0") return {};
    if (std::atoi(version.c_str()) > kFormatVersion) {
        return Refused(SaveFormat::kNotASave,
                       "it was written by a newer version of the game (format " + version + ")");
    }
    if (!hasTable) return Refused(SaveFormat::kNotASave, "it has no save table");
    if (version != std::to_string(kFormatVersion))
        return Refused(SaveFormat::kNotASave, "it has an unknown format version " + version);
    std::string check;
    if (!QueryText(db, "PRAGMA quick_check", check, error))
        return Refused(SaveFormat::kSqliteError, error, LastErrorCode(db));
    if (check != "ok")
        return Refused(SaveFormat::kDamaged, "it is damaged (" + OneLine(check) + ")");
    return {SaveFormat::kSave, "", 0};
}

bool CreateSaveSchema(sqlite3* db, std::string& error) {
    // WITHOUT ROWID keeps a row in one b-tree, so a Save usually appends a single page to the
    // WAL. `value` has no declared type so SQLite keeps numbers and text exactly as bound.
    std::string sql =
        "BEGIN;"
        "CREATE TABLE save(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)"
        " WITHOUT ROWID;"
        "PRAGMA user_version = " +
        std::to_string(kFormatVersion) + "; COMMIT;";
    return Exec(db, sql.c_str(), error);
}

bool PutSchemaOnDisk(sqlite3* db, std::string& error) {
    return Exec(db, "PRAGMA synchronous = FULL", error) &&
           Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", error) &&
           Exec(db, "PRAGMA synchronous = OFF", error);
}

}  // namespace platform
