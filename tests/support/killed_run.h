#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

// What one launch of a program printed on standard output before it ended or was killed.
struct KilledRun {
    std::string out;
    bool killed = false;  // SIGKILL ended it
    int exitStatus = -1;  // when it ended by itself
    bool started = true;  // false: it could not be launched
};

// Runs `args` (the program first) with standard error going to `errFile`, and sends SIGKILL
// `delay` after the first line that begins with `cue` appeared on standard output (the cue
// never seen: `limit` after the start). Whatever was printed before the kill is kept.
inline KilledRun RunAndKill(const std::vector<std::string>& args, const std::string& errFile,
                            const std::string& cue, std::chrono::microseconds delay,
                            std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    KilledRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return run.started = false, run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return run.started = false, run;
    }
    Clock::time_point deadline = Clock::now() + limit;
    bool cued = false;
    char buffer[65536];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        timespec wait{static_cast<time_t>(left.count() / 1000000000),
                      static_cast<long>(left.count() % 1000000000)};
        pollfd readable{fds[0], POLLIN, 0};
        if (ppoll(&readable, 1, &wait, nullptr) == 0) break;
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // it ended by itself
        size_t before = run.out.size();
        run.out.append(buffer, static_cast<size_t>(n));
        if (!cued && (run.out.compare(0, cue.size(), cue) == 0 ||
                      run.out.find("\n" + cue, before ? before - 1 : 0) != std::string::npos)) {
            cued = true;
            deadline = Clock::now() + delay;
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // What it wrote before the kill is still in the pipe.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    return run;
}

}  // namespace testing_support
