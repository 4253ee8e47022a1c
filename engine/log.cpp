/*
 * Appends each line to the in-memory log; errors gain a prefix and bypass the echo switch.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {

void Log::Debug(const std::string& line) {
    lines_.push_back(line);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::Error(const std::string& line) {
    lines_.push_back("error: " + line);
    std::fprintf(stderr, "error: %s\n", line.c_str());
}

}  // namespace engine
