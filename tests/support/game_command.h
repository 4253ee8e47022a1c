#pragma once
#include <string>

#include "engine/build_paths.h"

namespace testing_support {

// `text` as one word of a shell command line, whatever characters it holds.
inline std::string ShellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// The desktop game as the start of a shell command, wherever the build folder is.
inline std::string GameCommand() {
    return ShellWord(engine::build_paths::GameBinary());
}

}  // namespace testing_support
