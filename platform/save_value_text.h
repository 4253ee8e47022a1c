#pragma once
#include <string>

#include "platform/save_store.h"

namespace platform {

// One stored value as JSON text, {"type": ..., "value": ...}, for stores that keep text
// entries (the browser's storage). Every value comes back exactly, NaN and infinities too.
std::string EncodeSaveValue(const SaveValue& value);
// False, leaving `out` as it was, on anything it cannot read.
bool DecodeSaveValue(const std::string& text, SaveValue& out);

}  // namespace platform
