#pragma once
#include <string>

namespace platform {

// The folder a file's path names: "." for a bare name, "/" for a file at the root.
inline std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace platform
