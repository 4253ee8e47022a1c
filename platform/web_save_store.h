#pragma once
#include <string>
#include <unordered_map>

#include "platform/save_store.h"

namespace platform {

// The save store in the browser's own storage (localStorage), one entry per key under a
// common prefix. Each entry is JSON: {"type": ..., "value": ...}. Reads come from a copy
// loaded at start; a Save returns once the browser has stored the entry.
class WebSaveStore : public SaveStore {
  public:
    explicit WebSaveStore(std::string prefix = "SaveData/");

    bool HasKey(const std::string& key) const override;
    std::optional<SaveValue> Load(const std::string& key) const override;
    void Save(const std::string& key, const SaveValue& value) override;
    void DeleteFile() override;
    std::vector<std::pair<std::string, SaveValue>> All() const override;

    // Entries that could not be read at start. While there are any, the save is kept as it
    // is: saves reach only the copy in memory, and DeleteFile removes nothing.
    const std::vector<std::string>& Unreadable() const { return unreadable_; }

  private:
    std::string prefix_;
    std::unordered_map<std::string, SaveValue> values_;
    std::vector<std::string> unreadable_;
};

}  // namespace platform
