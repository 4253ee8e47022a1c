/*
 * Creates a uniquely named directory, resolves names and writes text files inside it, and deletes
 * the whole tree on destruction.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

// A fresh folder under the system's temp folder, removed when the object goes.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cargotown-XXXXXX").string();
        // mkdtemp fills in the X's in place, so the pattern must be a writable string.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // With an error_code, a failed removal doesn't throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        // ofstream creates no folders, so "a/b.txt" needs "a" made first.
        std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
        std::ofstream(File(name)) << text;
    }

  private:
    std::string path_;
};

}  // namespace testing_support
