#pragma once
#include <map>
#include <string>
#include <unordered_map>

#include "platform/save_store.h"

namespace platform {

// The save store in the browser's own storage (localStorage), one entry per key under a
// common prefix. Each entry is JSON: {"type": ..., "value": ...}. Reads come from a copy
// loaded at start; a Save returns once the browser has stored the entry, and a batch's
// entries are stored together when it ends. An entry the browser refuses (its storage is
// full) is kept and stored with the next save that works.
class WebSaveStore : public SaveStore {
  public:
    explicit WebSaveStore(std::string prefix = "SaveData/");

    bool HasKey(const std::string& key) const override;
    std::optional<SaveValue> Load(const std::string& key) const override;
    void Save(const std::string& key, const SaveValue& value) override;
    void DeleteFile() override;
    std::vector<std::pair<std::string, SaveValue>> All() const override;
    bool ReplaceAll(const std::vector<std::pair<std::string, SaveValue>>& values,
                    std::string& error) override;
    void BeginBatch() override;
    void EndBatch() override;
    std::string Problem() const override { return problem_; }
    std::string Notice() const override { return notice_; }

    // Another tab took the save over: from now on saves reach only the copy in memory, and
    // `why` is what Problem() reports.
    void StopSaving(const std::string& why);

    // Entries that could not be read at start: each starts from its default, the rest of the
    // save plays on, and the entry stays until its key is saved again.
    const std::vector<std::string>& Unreadable() const { return unreadable_; }

  private:
    // Stores every pending entry; those the browser refuses stay pending.
    void Flush();

    std::string prefix_;
    std::unordered_map<std::string, SaveValue> values_;
    std::map<std::string, SaveValue> pending_;
    int batchDepth_ = 0;
    std::string problem_;
    bool stopped_ = false;
    std::vector<std::string> unreadable_;
    std::string notice_;
};

}  // namespace platform
