#include "engine/log.h"

#include <cstdio>
#include <utility>

namespace engine {

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::Debug(const std::string& line) {
    Add(line);
}

void Log::Error(const std::string& line) {
    std::fprintf(stderr, "error: %s\n", line.c_str());
    Add("error: " + line);
}

bool Log::SetFile(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_ = path;
    return OpenFile();
}

void Log::Add(std::string line) {
    if (file_) Append(line);
    if (lines_.size() == kKeptLines) lines_.pop_front();
    lines_.push_back(std::move(line));
}

void Log::Append(const std::string& line) {
    if (fileBytes_ > kMaxFileBytes) {
        // One earlier file is kept; anything older goes.
        std::fclose(file_);
        file_ = nullptr;
        std::rename(path_.c_str(), (path_ + ".1").c_str());
        if (!OpenFile()) return;
    }
    // Flushed line by line: the lines before a crash are the ones that explain it. A full
    // disk loses lines of the file only.
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
    fileBytes_ += static_cast<long>(line.size()) + 1;
}

bool Log::OpenFile() {
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) return false;
    std::fseek(file_, 0, SEEK_END);
    fileBytes_ = std::ftell(file_);
    return true;
}

}  // namespace engine
