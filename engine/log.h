#pragma once
#include <string>
#include <vector>

namespace engine {

// The engine's debug log: lines kept in memory, echoed to standard error when asked.
class Log {
  public:
    void Debug(const std::string& line);
    // Errors always reach standard error as well as the log.
    void Error(const std::string& line);
    const std::vector<std::string>& Lines() const { return lines_; }
    void SetEcho(bool echo) { echo_ = echo; }

  private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

}  // namespace engine
