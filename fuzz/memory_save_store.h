/*
 * Keeps saved values in a map for the life of the object and touches no file. Saving under an
 * existing key replaces its value, and a missing key loads as nullopt.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/save_store.h"

namespace fuzz {

// A save store in memory, so that a fuzzing run reads values without a file.
class MemorySaveStore : public platform::SaveStore {
  public:
    bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    std::optional<platform::SaveValue> Load(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void Save(const std::string& key, const platform::SaveValue& value) override {
        values_[key] = value;
    }
    void DeleteFile() override { values_.clear(); }
    // Returns copies in key order, so later saves don't change a list already taken.
    std::vector<std::pair<std::string, platform::SaveValue>> All() const override {
        return {values_.begin(), values_.end()};
    }

  private:
    std::map<std::string, platform::SaveValue> values_;
};

}  // namespace fuzz
