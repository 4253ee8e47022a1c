#pragma once
#include <string>

#include "platform/save_store.h"

struct sqlite3_stmt;

namespace platform {

// How a save value is kept in an SQLite row: a type name beside the value, numbers and flags
// as SQLite numbers (NaN as text, which SQLite would turn into NULL), lists as "[1,2]" and
// dates as ISO text, all readable and editable with the sqlite3 shell.

// The type name the file stores for `value`.
const char* SqliteTypeName(const SaveValue& value);
// Reads `column` of the current row as a value of `type`; false when it does not hold one
// (a hand edit may have written anything).
bool ReadSqliteValue(sqlite3_stmt* stmt, int column, const std::string& type, SaveValue& out);
// Binds `value` to parameter `index`; `text` keeps bound text alive until the step.
void BindSqliteValue(sqlite3_stmt* stmt, int index, const SaveValue& value, std::string& text);

}  // namespace platform
