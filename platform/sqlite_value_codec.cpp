/*
 * Converts between save values and SQLite columns in both directions. On the way out,
 * SqliteTypeName picks the name to store beside the value and BindSqliteValue binds the value
 * itself; on the way in, ReadSqliteValue uses that stored name to choose which column types and
 * ranges it accepts. Lists pass through FormatList and ParseList, dates through DateTime's ISO
 * form. Reading is strict, since a row may have been edited by hand: whatever does not fit the
 * named type gives false and leaves `out` as it was.
 */
#include "platform/sqlite_value_codec.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {
namespace {

// Type names as the file stores them, in SaveValue's alternative order.
constexpr const char* kTypeNames[] = {"int", "bool", "float", "double", "int_list", "datetime"};
// Only the count is checked here. The order must be kept by hand, because SqliteTypeName indexes
// this table with the variant's index: a swapped pair would compile and store wrong type names.
static_assert(std::size(kTypeNames) == std::variant_size_v<SaveValue>);

std::string FormatList(const std::vector<int32_t>& list) {
    std::string text = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(list[i]);
    }
    return text + "]";
}

// Reads FormatList's form, allowing the spaces a hand edit may add.
bool ParseList(const std::string& text, std::vector<int32_t>& out) {
    // `pos` moves over the text once and must stand at its very end for success, so "[1,2]x"
    // fails. On failure `out` may already hold the first numbers, which is why ReadSqliteValue
    // passes a local list.
    size_t pos = 0;
    auto skipSpace = [&] {
        while (pos < text.size() && text[pos] == ' ') ++pos;
    };
    skipSpace();
    if (pos >= text.size() || text[pos++] != '[') return false;
    skipSpace();
    // The empty list is handled before the loop, because the loop demands a number after each '['
    // or ','. That also makes "[1,]" fail.
    if (pos < text.size() && text[pos] == ']') {
        ++pos;
        skipSpace();
        return pos == text.size();
    }
    while (true) {
        skipSpace();
        bool negative = pos < text.size() && text[pos] == '-';
        if (negative) ++pos;
        int64_t value = 0;
        size_t digits = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
            value = value * 10 + (text[pos] - '0');
            // Stops before `value` can overflow, however many digits follow. The bound is one
            // above the int32 maximum so that the digits of -2147483648 get through; without the
            // minus sign, 2147483648 is turned down by the range check below.
            if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
        }
        if (digits == 0) return false;
        if (negative) value = -value;
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        out.push_back(static_cast<int32_t>(value));
        skipSpace();
        if (pos >= text.size()) return false;
        char c = text[pos++];
        if (c == ']') break;
        if (c != ',') return false;
    }
    skipSpace();
    return pos == text.size();
}

// Numbers may have been typed in by hand as integers; NaN is text because SQLite turns a
// bound NaN into NULL.
bool ReadReal(sqlite3_stmt* stmt, int column, double& out) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
            out = sqlite3_column_double(stmt, column);
            return true;
        case SQLITE_TEXT:
            if (std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                            "NaN") != 0) {
                return false;
            }
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        default:
            return false;
    }
}

}  // namespace

// `type` is the name stored in the row, and an unknown name gives false. Each assignment to `out`
// has the exact type of one alternative, so the variant ends up holding the kind that `type`
// names.
bool ReadSqliteValue(sqlite3_stmt* stmt, int column, const std::string& type, SaveValue& out) {
    // Asked for before any text is fetched, since SQLite leaves the column type undefined after a
    // conversion.
    int columnType = sqlite3_column_type(stmt, column);
    auto text = [&] {
        auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return chars != nullptr ? std::string(chars, sqlite3_column_bytes(stmt, column)) : "";
    };
    if (type == "int" || type == "bool") {
        if (columnType != SQLITE_INTEGER) return false;
        int64_t value = sqlite3_column_int64(stmt, column);
        if (type == "bool") {
            if (value != 0 && value != 1) return false;
            out = value == 1;
        } else {
            if (value < std::numeric_limits<int32_t>::min() ||
                value > std::numeric_limits<int32_t>::max()) {
                return false;
            }
            out = static_cast<int32_t>(value);
        }
        return true;
    }
    if (type == "float" || type == "double") {
        double value;
        if (!ReadReal(stmt, column, value)) return false;
        if (type == "float") {
            // The cast selects the float alternative; without it the value would be stored as a
            // double and be saved under another type name next time.
            out = static_cast<float>(value);
        } else {
            out = value;
        }
        return true;
    }
    if (type == "int_list") {
        std::vector<int32_t> list;
        if (columnType != SQLITE_TEXT || !ParseList(text(), list)) return false;
        out = std::move(list);
        return true;
    }
    if (type == "datetime") {
        DateTime when;
        if (columnType != SQLITE_TEXT || !DateTime::FromIso(text(), when)) return false;
        out = when;
        return true;
    }
    return false;
}

const char* SqliteTypeName(const SaveValue& value) {
    return kTypeNames[value.index()];
}

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy. So `text` must stay unchanged
// until the statement has been stepped, and two lists or dates bound to one statement need a
// string each.
void BindSqliteValue(sqlite3_stmt* stmt, int index, const SaveValue& value, std::string& text) {
    auto bindReal = [&](double real) {
        if (std::isnan(real)) {
            sqlite3_bind_text(stmt, index, "NaN", -1, SQLITE_STATIC);
        } else {
            sqlite3_bind_double(stmt, index, real);
        }
    };
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                sqlite3_bind_int(stmt, index, v);
            } else if constexpr (std::is_same_v<T, bool>) {
                sqlite3_bind_int(stmt, index, v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                // Every float is exactly representable as a double, so a finite float comes back
                // from the file unchanged.
                bindReal(static_cast<double>(v));
            } else {
                if constexpr (std::is_same_v<T, DateTime>) {
                    text = v.ToIso();
                } else {
                    text = FormatList(v);
                }
                sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
        },
        value);
}

}  // namespace platform
