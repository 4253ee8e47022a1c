#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/build_paths.h"
#include "tests/support/game_command.h"

namespace testing_support {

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
            fs::permissions(entry.path(), readable, fs::perm_options::add);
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
