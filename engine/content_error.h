#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Bad content: the file, the JSON path inside it and what is wrong.
class ContentError : public std::runtime_error {
  public:
    ContentError(const std::string& file, const std::string& jsonPath, const std::string& what)
        : std::runtime_error(file + ": " + jsonPath + ": " + what) {}
};

}  // namespace engine
