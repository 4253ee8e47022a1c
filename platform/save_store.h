#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/date_time.h"

namespace platform {

// One typed value of the save store.
using SaveValue = std::variant<int32_t, bool, float, double, std::vector<int32_t>, DateTime>;

// Typed key/value store kept in one file whose name begins "SaveData". Every Save call is
// durable when it returns, unless a batch is open; then the batch's saves are committed
// together when it ends, or not at all.
class SaveStore {
  public:
    virtual ~SaveStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    // The stored value, or nothing when the key is missing.
    virtual std::optional<SaveValue> Load(const std::string& key) const = 0;
    virtual void Save(const std::string& key, const SaveValue& value) = 0;
    // Removes every key and the file itself.
    virtual void DeleteFile() = 0;
    // Every key with its value, for inspection tools.
    virtual std::vector<std::pair<std::string, SaveValue>> All() const = 0;
    // Replaces every key with `values` in one commit: afterwards the save holds exactly these.
    // False, the save as it was, and why in `error` when that cannot be done.
    virtual bool ReplaceAll(const std::vector<std::pair<std::string, SaveValue>>& values,
                            std::string& error) {
        (void)values;
        error = "this save cannot be replaced";
        return false;
    }
    // Saves between these two (nested: the outermost pair counts) form one commit.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    // Why saves do not reach the file at the moment (read-only, disk full); empty while they
    // do. Saves that failed are kept and written with the next one that can be.
    virtual std::string Problem() const { return {}; }
    // What the player is told once about the save as it opened (a damaged save replaced by an
    // earlier copy); empty when there is nothing to tell.
    virtual std::string Notice() const { return {}; }

    // Typed reads: the stored value when it has this type, else `fallback`.
    template <class T>
    T Get(const std::string& key, T fallback) const {
        auto value = Load(key);
        if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
        return fallback;
    }
};

// One player action's saves, committed together when the batch goes out of scope.
class SaveBatch {
  public:
    explicit SaveBatch(SaveStore& store) : store_(store) { store_.BeginBatch(); }
    ~SaveBatch() { store_.EndBatch(); }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

  private:
    SaveStore& store_;
};

}  // namespace platform
