#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

// What a shell command printed (standard output, and standard error when it redirects it) and
// its exit status; -1 when it could not run or did not exit normally.
struct CommandResult {
    std::string out;
    int status = -1;
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace testing_support
