#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "platform/save_store.h"

namespace engine {
class Log;
}

namespace game {

// Reads the save file's values as the game can hold them. A number stored under another type
// is converted; a value out of its range becomes the nearest valid one, or the default when
// there is none. Each correction is logged once per key for the lifetime of `reported`.
class SavedValues {
  public:
    SavedValues(const platform::SaveStore& save, engine::Log& log, std::set<std::string>& reported);

    bool Bool(const char* key, bool fallback);
    int32_t Int(const char* key, int32_t fallback, int32_t lo, int32_t hi);
    double Double(const char* key, double fallback, double lo, double hi);
    float Float(const char* key, float fallback, float lo, float hi);
    // A list of at most `maxLength` entries, each within lo..hi and, when `unique`, not a
    // repeat; other entries are dropped.
    std::vector<int32_t> List(const char* key, size_t maxLength, int32_t lo, int32_t hi,
                              bool unique);
    // A list of exactly `n` levels: longer lists are cut, shorter ones padded with `pad`, and
    // each entry is kept within lo..hi.
    std::vector<int32_t> Levels(const char* key, size_t n, int32_t pad, int32_t lo, int32_t hi);
    // A date within DateTime::Earliest()..Latest(); else nothing.
    std::optional<platform::DateTime> Date(const char* key);
    // A key of the save's table, with the default and range of its row.
    bool Bool(const char* key);
    int32_t Int(const char* key);

    // Logs a correction of `key`, unless one was logged already.
    void Report(const char* key, const std::string& what);

  private:
    const platform::SaveStore& save_;
    engine::Log& log_;
    std::set<std::string>& reported_;
};

// The value of a key of the save's table read with its row's checks, without a report: for
// the reads that repeat through a run.
int32_t QuietInt(const platform::SaveStore& save, const char* key);

}  // namespace game
