#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "platform/data_dir.h"
#include "platform/sqlite_save_store.h"
#include "tests/support/file_bytes.h"
#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;

namespace fs = std::filesystem;

using Result = testing_support::CommandResult;

// Runs the real binary headless on `content` with a script that would play on.
Result RunHeadless(const std::string& content, const testing_support::TempDir& dir) {
    dir.Write("script.txt", "step 2\ntap marker\nwait 30\ndump\n");
    return testing_support::RunCommand(testing_support::GameCommand() + " --headless --data-dir " +
                                       dir.path() + " --content '" + content + "' < '" +
                                       dir.File("script.txt") + "' 2>&1");
}

// Changes the first occurrence only. A missing text fails the test and leaves the file as it was,
// but the assertion returns from this helper alone, so the calling loop still runs the binary.
void Replace(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = ReadBytes(path);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The unnamed stream closes at the end of this statement, so the new text is on disk before
    // the binary starts.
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
        {"prefabs/truck.json", "\"package\": \"Body/Package\"", "\"package\": 7",
         "$.components[0].package"},
        // Read into 32 bits this number would be 8; it is refused, not wrapped.
        {"levels/level5.json", "\"layer\": 8", "\"layer\": 4294967304",
         ".layer: expected a whole number from -2147483648 to 2147483647"},
        {"scenes/FactoryScene.json", "\"type\": \"MainController\"",
         "\"type\": \"MainController\", \"speed\": 1", "speed"},
        // A required reference that names nothing (the sweep in tests/content_test.cpp covers
        // every one in-process; these go through the binary).
        {"levels/level5.json", "\"bar\": \"Office/IncomeBar/Progress/Bar\"", "\"bar\": null",
         "$.children[2].children[3].components[1].bar: expected a node path, got null"},
        {"levels/level5.json", "\"progressBar\": \"Office/IncomeBar/Progress\"",
         "\"progressBar\": \"\"",
         "$.children[2].children[3].components[1].progressBar: expected a node path, got an empty"},
        {"prefabs/coin.json", "\"coinObject\": \"Coin\"", "\"coinObject\": \"Coin/\"",
         "$.components[1].coinObject: no node at \"Coin/\""},
        {"scenes/FactoryScene.json", "\"rateUsPopup\": \"HUD/RateUsPopup\"",
         "\"rateUsPopup\": \"HUD\"", ".rateUsPopup: the node \"HUD\" has no"},
        // A model no file holds, and settings the game could not run with.
        {"prefabs/coin.json", "\"type\": \"Canvas\",",
         "\"type\": \"MeshRenderer\", \"mesh\": \"nothing\"}, {\"type\": \"Canvas\",",
         ".components[0].mesh: no model \"nothing\""},
        {"settings.json", "\"fixedTimestep\": 0.02", "\"fixedTimestep\": 1e300",
         "$.fixedTimestep: expected a number of seconds"},
        {"settings.json", "\"shadowMapSize\": 2048", "\"shadowMapSize\": -2048",
         "$.render.shadowMapSize: expected a power of two"},
        {"settings.json", "\"shadowMapSize\": 2048", "\"shadowMapSize\": \"2048\"",
         "$.render.shadowMapSize: expected a power of two"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir content, data;
        fs::copy(engine::build_paths::ContentDir(), content.path(), fs::copy_options::recursive);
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

// A JSON node of a content file by its names, e.g. {"City", "EmptySpots"}.
nlohmann::json& NodeAt(nlohmann::json& root, const std::vector<std::string>& names) {
    // The pointer walks inside root, so an edit through the returned reference changes the
    // document itself. A name without a match leaves the pointer where it is, so callers must pass
    // names that exist.
    nlohmann::json* node = &root;
    for (const std::string& name : names)
        for (auto& child : (*node)["children"])
            if (child["name"] == name) node = &child;
    return *node;
}

// Content that parses but that the game could not play: it stops the game at start too.
TEST(BadContentTest, ALevelTheGameCannotPlayStopsItAtStart) {
    using Edit = std::function<void(nlohmann::json&)>;
    struct Case {
        std::string file;
        Edit edit;
        std::string field;
    };
    const Case cases[] = {
        {"levels/level5.json",
         [](nlohmann::json& j) {
             NodeAt(j, {"City", "EmptySpots"})["children"].erase(0);
         },
         "$.components[0].emptySpots"},
        {"levels/level5.json",
         [](nlohmann::json& j) {
             NodeAt(j, {"City", "Houses"})["children"][2].erase("children");
         },
         "$.components[0].cityHouses"},
        {"levels/level5.json",
         [](nlohmann::json& j) {
             for (auto& c : NodeAt(j, {"Factories", "Factory3"})["components"])
                 if (c["type"] == "Factory") c["factoryID"] = 1;
         },
         "$.components[0].factories"},
        {"prefabs/core.json",
         [](nlohmann::json& j) {
             for (auto& c : NodeAt(j, {"GameData"})["components"])
                 if (c["type"] == "GameData") c["cityDeliveriesLevels"] = nlohmann::json::array();
         },
         "cityDeliveriesLevels"},
        {"prefabs/core.json",
         [](nlohmann::json& j) {
             for (auto& c : NodeAt(j, {"GameData"})["components"])
                 if (c["type"] == "GameData") c["productionAmountLevels"] = {30, 60};
         },
         "productionAmountLevels"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir content, data;
        fs::copy(engine::build_paths::ContentDir(), content.path(), fs::copy_options::recursive);
        auto json = nlohmann::json::parse(ReadBytes(content.File(c.file)));
        c.edit(json);
        std::ofstream(content.File(c.file)) << json.dump(2);
        Result run = RunHeadless(content.path(), data);
        EXPECT_EQ(run.status, 1) << c.file << ": " << run.out;
        EXPECT_NE(run.out.find("error: " + content.File(c.file) + ": "), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(c.field), std::string::npos) << run.out;
    }
}

// `levels` nodes, each the only child of the one above.
std::string NestedNodes(int levels) {
    std::string text;
    for (int i = 1; i < levels; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "N"})";
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

// A file that is not what its kind must be, whole: refused while it is read, before anything
// walks it (a tree this deep overflowed the stack), and before the game starts.
TEST(BadContentTest, AFileTheGameCannotReadWholeStopsItAtStart) {
    struct Case {
        std::string file, text, at, what;
    };
    const Case cases[] = {
        {"settings.json", "[]", "$", "expected an object"},
        {"settings.json", R"({"fixedTimestep": 0.02, "shadowMapSize": 1024})", "$.shadowMapSize",
         "unknown setting"},
        {"prefabs/deep.json", NestedNodes(20000), "$", "nested deeper than"},
        {"prefabs/deep.json", NestedNodes(70), "$.children[0].children[0]",
         "nodes nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir content, data;
        fs::copy(engine::build_paths::ContentDir(), content.path(), fs::copy_options::recursive);
        std::ofstream(content.File(c.file)) << c.text;
        Result run = RunHeadless(content.path(), data);
        std::string head = run.out.substr(0, 300);
        EXPECT_EQ(run.status, 1) << c.file << ": " << head;
        EXPECT_EQ(run.out.find("error: " + content.File(c.file) + ": " + c.at), 0u) << head;
        EXPECT_NE(run.out.find(c.what), std::string::npos) << head;
    }
}

// A window run checks the content before it opens a window: with no display to open one
// on, bad content is still what it reports, naming the file, and nothing is saved.
TEST(BadContentTest, TheWindowRefusesBadContentBeforeItOpens) {
    struct Case {
        std::string remove, file, from, to, error;
    };
    const Case cases[] = {
        {"models/map_flag.glb", "", "", "", "scenes/World.json: "},
        {"", "settings.json", "\"shadowMapSize\": 2048", "\"shadowMapSize\": 3000",
         "settings.json: $.render.shadowMapSize"},
        {"", "levels/level3.json", "\"townParking\": \"City/TownParking\"", "\"townParking\": null",
         "levels/level3.json: $.components[0].townParking"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir content, data;
        fs::copy(engine::build_paths::ContentDir(), content.path(), fs::copy_options::recursive);
        if (!c.remove.empty()) fs::remove(content.File(c.remove));
        if (!c.file.empty()) Replace(content.File(c.file), c.from, c.to);
        Result run = testing_support::RunCommand(
            "env -u DISPLAY -u WAYLAND_DISPLAY " + testing_support::GameCommand() +
            " --data-dir '" + data.path() + "' --content '" + content.path() + "' 2>&1");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("error: " + content.path() + "/" + c.error), std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("no display"), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(data.File(platform::kSaveFileName))) << run.out;
    }
}

TEST(BadContentTest, TheShippedContentStarts) {
    testing_support::TempDir data;
    Result run = RunHeadless(engine::build_paths::ContentDir(), data);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\"scene\":\"FactoryScene\""), std::string::npos) << run.out;
}

}  // namespace
