#pragma once
#include <iosfwd>
#include <string>

#include "platform/save_store.h"

namespace driver {

// Passes every call to another store and prints, for --ack, what the save file holds as it
// goes: "save KEY VALUE" (VALUE as the browser store's JSON) before a value is handed to the
// store, "delete" before the file is removed, and "ack" once the commit holding everything
// printed since the previous "ack" has returned. A kill may land between a "save" and its
// "ack": the file then holds the acknowledged value or one of the later ones. Each line is
// flushed at once, so a line printed has left the process when it is killed.
class AckSaveStore : public platform::SaveStore {
  public:
    AckSaveStore(platform::SaveStore& store, std::ostream& out) : store_(store), out_(out) {}

    bool HasKey(const std::string& key) const override { return store_.HasKey(key); }
    std::optional<platform::SaveValue> Load(const std::string& key) const override {
        return store_.Load(key);
    }
    void Save(const std::string& key, const platform::SaveValue& value) override;
    void DeleteFile() override;
    std::vector<std::pair<std::string, platform::SaveValue>> All() const override {
        return store_.All();
    }
    void BeginBatch() override;
    void EndBatch() override;
    std::string Problem() const override { return store_.Problem(); }

  private:
    void Line(const std::string& text);
    // Outside a batch, a call that returned with nothing failing has reached the file.
    void AckWhenCommitted();

    platform::SaveStore& store_;
    std::ostream& out_;
    int batchDepth_ = 0;
    bool unacked_ = false;  // lines printed since the last "ack"
};

}  // namespace driver
