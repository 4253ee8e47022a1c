/*
 * Checks where the game keeps its data and how that directory is made. The first test changes the
 * process environment, so EnvGuard puts the old values back when it ends; the second works on real
 * files below a fresh temporary directory.
 */
#include "platform/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Remembers a variable on construction and restores it on destruction, even when a test returns
// early. The name is kept as a bare pointer, so it must outlive the guard, as a string literal
// does.
class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
    }
    ~EnvGuard() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    void Set(const char* value) {
        if (value != nullptr) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    // A copy, because setenv may invalidate the pointer getenv returned. Empty optional means the
    // variable was unset, which differs from set to an empty string.
    std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used; unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/srv/data", "/home/ada", "/srv/data/cargotown"},
        {nullptr, "/home/ada", "/home/ada/.local/share/cargotown"},
        {"", "/home/ada", "/home/ada/.local/share/cargotown"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/cargotown"},
    };
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    for (const Case& c : cases) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataDir, EnsureDirCreatesParentsAndReportsObstacles) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/cargotown-datadir-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path root = pattern;
    std::string error;

    std::string nested = (root / "a" / "b" / "c").string();
    EXPECT_TRUE(EnsureDir(nested, error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(EnsureDir(nested, error)) << "an existing directory is fine";

    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loop.
    std::ofstream(root / "file") << "x";
    // One path is itself a regular file and the other would need that file as its parent.
    for (const fs::path& blocked : {root / "file", root / "file" / "below"}) {
        // Cleared so that a message left by the previous path cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(EnsureDir(blocked.string(), error)) << blocked;
        EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace platform
