#include "apps/cargotown/ack_save_store.h"

#include <ostream>

#include "platform/save_value_text.h"

namespace driver {

void AckSaveStore::Line(const std::string& text) {
    out_ << text << '\n' << std::flush;
}

void AckSaveStore::AckWhenCommitted() {
    // A failed commit keeps its values pending in the store; the next one that works writes
    // them too, and its "ack" covers them.
    if (!unacked_ || batchDepth_ > 0 || !store_.Problem().empty()) return;
    Line("ack");
    unacked_ = false;
}

void AckSaveStore::Save(const std::string& key, const platform::SaveValue& value) {
    Line("save " + key + " " + platform::EncodeSaveValue(value));
    unacked_ = true;
    store_.Save(key, value);
    AckWhenCommitted();
}

void AckSaveStore::DeleteFile() {
    Line("delete");
    unacked_ = true;
    store_.DeleteFile();
    AckWhenCommitted();
}

void AckSaveStore::BeginBatch() {
    ++batchDepth_;
    store_.BeginBatch();
}

void AckSaveStore::EndBatch() {
    store_.EndBatch();
    if (batchDepth_ > 0) --batchDepth_;
    AckWhenCommitted();
}

}  // namespace driver
