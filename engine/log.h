#pragma once
#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>

namespace engine {

// The engine's debug log: the most recent lines kept in memory, every line appended to the
// log file when there is one, errors on standard error too. A long run keeps only kKeptLines
// in memory, however much it logs.
class Log {
  public:
    static constexpr size_t kKeptLines = 512;
    // A file past this size moves to "<path>.1" and a new one starts.
    static constexpr long kMaxFileBytes = 1L << 20;

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Debug(const std::string& line);
    // Errors always reach standard error as well as the log.
    void Error(const std::string& line);
    // The most recent lines, oldest first.
    const std::deque<std::string>& Lines() const { return lines_; }
    // Appends every later line to `path`; false when it cannot be opened (the log then stays
    // in memory only).
    bool SetFile(const std::string& path);

  private:
    void Add(std::string line);
    void Append(const std::string& line);
    bool OpenFile();

    std::deque<std::string> lines_;
    std::string path_;
    std::FILE* file_ = nullptr;
    long fileBytes_ = 0;
};

}  // namespace engine
