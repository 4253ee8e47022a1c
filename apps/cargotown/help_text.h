#pragma once

namespace driver {

// The --help text: every option and every driver command.
const char* HelpText();

}  // namespace driver
