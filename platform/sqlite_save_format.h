#pragma once
#include <string>

struct sqlite3;

namespace platform {

// What an opened file is, read without writing anything to it.
struct SaveFormat {
    enum Verdict {
        kFresh,        // an empty file: the schema is still to be made
        kSave,         // a save of this game's format
        kNotASave,     // another program's file or a newer game's: left as it is
        kDamaged,      // SQLite finds its bytes damaged
        kSqliteError,  // SQLite could not read it; `code` says why
    };
    Verdict verdict = kFresh;
    std::string why;  // the reason, for every verdict but kFresh and kSave
    int code = 0;     // SQLite's primary code, for kSqliteError
};

SaveFormat CheckSaveFormat(sqlite3* db);

// Makes the save table in a fresh file and stamps the format version.
bool CreateSaveSchema(sqlite3* db, std::string& error);

// A new file stays empty until a checkpoint gets through the whole log, and SQLite drops the
// log of an empty file when it next opens it: however much of the log was synced, a power cut
// before that checkpoint would take all of it. Checkpointing the schema once, synced, closes
// that gap at the cost of a few syncs when a save is created.
bool PutSchemaOnDisk(sqlite3* db, std::string& error);

}  // namespace platform
