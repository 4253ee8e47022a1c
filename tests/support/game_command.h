#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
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

// A copy of the game and its content in a fresh folder every user can read, for tests that run
// the game as another user: the checkout may sit in a folder only its owner can enter.
class GameForAnyUser {
  public:
    GameForAnyUser() {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/cargotown-game-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        fs::copy_file(engine::build_paths::GameBinary(), dir_ / "cargotown");
        fs::copy(engine::build_paths::ContentDir(), dir_ / "content", fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
            if (!entry.is_regular_file() || entry.path() == dir_ / "cargotown")
                readable |= fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
            fs::permissions(entry.path(), readable, fs::perms_options::add);
        }
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    ~GameForAnyUser() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    GameForAnyUser(const GameForAnyUser&) = delete;
    GameForAnyUser& operator=(const GameForAnyUser&) = delete;

    // The copied game started on the copied content.
    std::string Command() const {
        return ShellWord((dir_ / "cargotown").string()) + " --content " +
               ShellWord((dir_ / "content").string());
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace testing_support
