#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/data_dir.h"
#include "platform/sqlite_save_store.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    std::string out;
    int status = -1;
};

// Runs the real binary headless on `content` with a script that would play on.
Result RunHeadless(const std::string& content, const testing_support::TempDir& dir) {
    dir.Write("script.txt", "step 2\ntap marker\nwait 30\ndump\n");
    std::string command = std::string(CARGOTOWN_BINARY) + " --headless --data-dir " + dir.path() +
                          " --content '" + content + "' < '" + dir.File("script.txt") + "' 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Replace(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = ReadFile(path);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path) << text;
}

// Content the player reaches only later (the last location, a prefab made by code) stops the
// game at start, naming the file and the field, before any scene runs.
TEST(BadContentTest, AnyBrokenFileStopsTheGameAtStartNamingFileAndField) {
    struct Case {
        std::string file, from, to, field;
    };
    const Case cases[] = {
        {"levels/level5.json", "\"incomeMultiplier\": 375000", "\"incomeMultiplier\": \"lots\"",
         "$.components[0].incomeMultiplier"},
        {"levels/level5.json", "\"townParking\": \"City/TownParking\"",
         "\"townParking\": \"City/Nowhere\"", "$.components[0].townParking"},
        {"levels/level5.json", "\"type\": \"Level\"", "\"type\": \"Shop\"", "$.components"},
        {"levels/level5.json", "\"name\": \"Level5\",", "\"name\": \"Level5\",,", "$"},
        {"prefabs/truck.json", "\"package\": \"Package\"", "\"package\": 7",
         "$.components[0].package"},
        {"scenes/FactoryScene.json", "\"type\": \"MainController\"",
         "\"type\": \"MainController\", \"speed\": 1", "speed"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir content, data;
        fs::copy(CARGOTOWN_CONTENT_DIR, content.path(), fs::copy_options::recursive);
        Replace(content.File(c.file), c.from, c.to);
        Result run = RunHeadless(content.path(), data);
        EXPECT_EQ(run.status, 1) << c.file << ": " << run.out;
        EXPECT_NE(run.out.find("error: " + content.File(c.file) + ": "), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(c.field), std::string::npos) << run.out;
        // Nothing ran: no dump, not even the launch counted in the save.
        EXPECT_EQ(run.out.find("\"scene\""), std::string::npos) << run.out;
        auto save = platform::SqliteSaveStore::Open(data.File(platform::kSaveFileName));
        ASSERT_TRUE(save.store) << save.error;
        EXPECT_TRUE(save.store->All().empty()) << c.file;
    }
}

TEST(BadContentTest, TheShippedContentStarts) {
    testing_support::TempDir data;
    Result run = RunHeadless(CARGOTOWN_CONTENT_DIR, data);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\"scene\":\"FactoryScene\""), std::string::npos) << run.out;
}

}  // namespace
