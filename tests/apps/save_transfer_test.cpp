/*
 * Runs the game's --export-save and --import-save on temporary folders and checks that progress
 * survives the trip and that a refused file changes nothing. PlayToLastDump makes or reads
 * progress by playing a script, and ExportedFile builds on it to get a valid export as JSON. The
 * tests spoil such a file, or write a bad one by hand, and ImportRefused imports it while
 * comparing the save's bytes before and after. State passes between runs through the data folder,
 * so a save has to be played before there is anything to compare.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/file_bytes.h"
#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;

using testing_support::CommandResult;
using testing_support::TempDir;

// Standard error is merged into `out`, so the tests can look for refusal messages there.
CommandResult CargotownWithErrors(const std::string& args) {
    return testing_support::RunCommand(testing_support::GameCommand() + " " + args + " 2>&1");
}

// Plays `script` on the save in `dir`; the last dump.
nlohmann::json PlayToLastDump(const TempDir& dir, const std::string& script) {
    dir.Write("script.txt", script);
    CommandResult run =
        CargotownWithErrors("--headless --debug --epoch 2026-03-01T08:00:00 --data-dir '" +
                            dir.path() + "' --script '" + dir.File("script.txt") + "'");
    // Looks for a brace at the start of a line, so braces inside a dump do not match. If there is
    // none, npos + 1 wraps to 0 and the whole output is parsed, which throws unless it is JSON by
    // itself. Text printed after the last dump would make parse throw as well.
    std::string last = run.out.substr(run.out.rfind("\n{") + 1);
    return nlohmann::json::parse(last);
}

TEST(SaveTransferTest, AnExportedSaveImportedElsewherePlaysOnWithTheSameProgress) {
    TempDir home, elsewhere;
    nlohmann::json played =
        PlayToLastDump(home,
                       "\nstep 1\ntap marker\nstep 2\nclick DebugMoneyBtn\nclick factory:0/BuyBtn\n"
                       "wait 20\ndump\n");
    // Without a factory bought, the comparisons of ownFactories below would only match empty
    // lists.
    ASSERT_GT(played["playerData"]["ownFactories"].size(), 0u) << played["playerData"];

    CommandResult exported = CargotownWithErrors("--export-save '" + home.File("save.json") +
                                                 "' --data-dir '" + home.path() + "'");
    ASSERT_EQ(exported.status, 0) << exported.out;
    nlohmann::json file = nlohmann::json::parse(ReadBytes(home.File("save.json")));
    EXPECT_EQ(file["format"], "cargotown-save");
    EXPECT_EQ(file["values"]["moneyAmount"]["type"], "double");
    EXPECT_EQ(file["values"]["ownFactories"]["value"], played["playerData"]["ownFactories"]);

    // Nothing creates the folder "new" beforehand, so the import has to make it.
    CommandResult imported = CargotownWithErrors("--import-save '" + home.File("save.json") +
                                                 "' --data-dir '" + elsewhere.path() + "/new'");
    ASSERT_EQ(imported.status, 0) << imported.out;
    TempDir copy;
    CommandResult again = CargotownWithErrors("--export-save '" + copy.File("again.json") +
                                              "' --data-dir '" + elsewhere.path() + "/new'");
    ASSERT_EQ(again.status, 0) << again.out;
    // Exporting the imported save must give the same file byte for byte, so neither the values nor
    // the way they are written may vary between runs.
    EXPECT_EQ(ReadBytes(copy.File("again.json")), ReadBytes(home.File("save.json")));

    TempDir moved;
    // A further folder is used for playing, so this checks the imported save by launching the game
    // on it, not just by exporting it again.
    ASSERT_EQ(CargotownWithErrors("--import-save '" + home.File("save.json") + "' --data-dir '" +
                                  moved.path() + "'")
                  .status,
              0);
    nlohmann::json there = PlayToLastDump(moved, "step 1\ndump\n");
    for (const char* key : {"moneyAmount", "ownFactories", "factoriesLevels", "deliveriesAmount"})
        EXPECT_EQ(there["playerData"][key], played["playerData"][key]) << key;
    EXPECT_EQ(there["scene"], "FactoryScene");
}

TEST(SaveTransferTest, ABadFileIsRefusedNamingTheKeyAndTheSaveStaysAsItWas) {
    TempDir dir;
    PlayToLastDump(dir, "step 1\ntap marker\nstep 2\nclick DebugMoneyBtn\ndump\n");
    const std::string before = ReadBytes(dir.File("SaveData.db"));
    ASSERT_FALSE(before.empty());
    // Wraps entries in a valid header, so that a refusal comes from the entries alone:
    // `"moneyAmount": 100` becomes {"format": "cargotown-save", "version": 1, "values":
    // {"moneyAmount": 100}}.
    auto file = [](const std::string& values) {
        return R"({"format": "cargotown-save", "version": 1, "values": {)" + values + "}}";
    };
    const struct {
        const char* name;
        // Owns its text, because `file` returns a temporary string that a plain pointer would
        // outlive. The number 4294967296 below is 2^32, which would turn into 0 if it were cut to
        // 32 bits. The last case puts a valid key first, so an import that wrote entries as it
        // read them would be caught.
        std::string text;
        const char* message;
    } cases[] = {
        {"not JSON", "{\"format\": ", "not JSON"},
        {"another file", R"({"moneyAmount": 5})", "not a Cargo Town save"},
        {"a newer version", R"({"format": "cargotown-save", "version": 2, "values": {}})",
         "unknown version"},
        {"unknown type tag", file(R"("cityLevel": {"type": "long", "value": 3})"),
         "key 'cityLevel': unknown type \"long\""},
        {"not an entry", file(R"("moneyAmount": 100)"), "key 'moneyAmount': expected"},
        {"an extra field", file(R"("isSound": {"type": "bool", "value": true, "x": 1})"),
         "key 'isSound': expected"},
        {"text for an int", file(R"("stockLevel": {"type": "int", "value": "3"})"),
         "key 'stockLevel': the value \"3\" is not a valid int"},
        {"an int past 32 bits", file(R"("deliveriesAmount": {"type": "int", "value": 4294967296})"),
         "key 'deliveriesAmount'"},
        {"a list with text", file(R"("ownFactories": {"type": "int_list", "value": [0, "1"]})"),
         "key 'ownFactories'"},
        {"a bad date", file(R"("exitTime": {"type": "datetime", "value": "yesterday"})"),
         "key 'exitTime'"},
        {"a good key before a bad one",
         file(
             R"("balloons": {"type": "int", "value": 3}, "bonusCoins": {"type": "float", "value": 2})"),
         "key 'bonusCoins'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("bad.json", c.text);
        CommandResult run = CargotownWithErrors("--import-save '" + dir.File("bad.json") +
                                                "' --data-dir '" + dir.path() + "'");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("left as it was"), std::string::npos) << run.out;
        // Each refusal is compared with the same original bytes, so a change made by any case
        // shows up.
        EXPECT_EQ(ReadBytes(dir.File("SaveData.db")), before);
    }
    // The amount left by the single click on DebugMoneyBtn is still there after all the refusals.
    EXPECT_EQ(PlayToLastDump(dir, "step 1\ndump\n")["playerData"]["moneyAmount"], 1100.0);
}

// A save exported from a short game, as the file's JSON.
nlohmann::json ExportedFile(const TempDir& dir) {
    PlayToLastDump(dir, "step 1\ntap marker\nstep 2\nclick DebugMoneyBtn\ndump\n");
    CommandResult run = CargotownWithErrors("--export-save '" + dir.File("save.json") +
                                            "' --data-dir '" + dir.path() + "'");
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. The save stays in
    // `dir` beside the export, ready for the imports that follow.
    EXPECT_EQ(run.status, 0) << run.out;
    return nlohmann::json::parse(ReadBytes(dir.File("save.json")));
}

// Imports `path` into `dir`: the output, after checking that a refusal changed nothing.
std::string ImportRefused(const TempDir& dir, const std::string& path) {
    const std::string before = ReadBytes(dir.File("SaveData.db"));
    // Standard input is empty, so an import that tried to read from it would get end of file at
    // once instead of waiting.
    CommandResult run = CargotownWithErrors("--import-save '" + path + "' --data-dir '" +
                                            dir.path() + "' </dev/null");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("left as it was"), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(dir.File("SaveData.db")), before);
    return run.out;
}

TEST(SaveTransferTest, AnImportIsCheckedAgainstEveryKeyOfTheGame) {
    TempDir dir;
    const nlohmann::json good = ExportedFile(dir);
    // Every key the game keeps is in the file, dates once they are set.
    for (const char* key : {"moneyAmount", "isSound", "gdprAccepted", "timesLaunched",
                            "reducedMotion", "language", "exitTime", "ownFactories"})
        EXPECT_TRUE(good["values"].contains(key)) << key;
    // Looked up by the type an entry has, this gives an entry of a different type: an int entry
    // turns into {"type": "bool", "value": true}. The refusal therefore depends on the game
    // knowing which type each key must have.
    const std::map<std::string, nlohmann::json> otherType = {
        {"int", {{"type", "bool"}, {"value", true}}},
        {"bool", {{"type", "int"}, {"value", 1}}},
        {"float", {{"type", "double"}, {"value", "1"}}},
        {"double", {{"type", "datetime"}, {"value", "2026-01-01T00:00:00"}}},
        {"int_list", {{"type", "int"}, {"value", 0}}},
        {"datetime", {{"type", "double"}, {"value", "0"}}},
    };
    for (auto& [key, entry] : good["values"].items()) {
        SCOPED_TRACE(key);
        // A fresh copy each time keeps every other key valid, so the message can only name the key
        // under test.
        nlohmann::json bad = good;
        // at() throws for a type the map lacks, so a new type in the save fails the test until it
        // is added above.
        bad["values"][key] = otherType.at(entry["type"].get<std::string>());
        dir.Write("bad.json", bad.dump());
        EXPECT_NE(ImportRefused(dir, dir.File("bad.json")).find("key '" + key + "'"),
                  std::string::npos);
    }
    // Returns the text of the good file after `change` has edited its values. It works on a copy,
    // so the cases do not affect one another.
    auto edited = [&](auto change) {
        nlohmann::json file = good;
        change(file["values"]);
        return file.dump();
    };
    // The duplicate key is written as raw text because a JSON object in memory holds each key
    // once, so `edited` could not produce it.
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"an unknown key", edited([](auto& v) {
             v["cash"] = {{"type", "int"}, {"value", 5}};
         }),
         "key 'cash': not a key of this game"},
        {"a key given twice",
         R"({"format": "cargotown-save", "version": 1, "values": {"balloons": {"type": "int",
            "value": 1}, "balloons": {"type": "int", "value": 2}}})",
         "key 'balloons': given twice"},
        {"a value out of range", edited([](auto& v) {
             // 9 is a valid int, so this refusal comes from the key's own range and not from its
             // type.
             v["currentLevel"] = {{"type", "int"}, {"value", 9}};
         }),
         "key 'currentLevel': a value outside 0..5"},
        {"a missing key", edited([](auto& v) { v.erase("stockLevel"); }),
         "key 'stockLevel' is missing"},
        {"no values at all", R"({"format": "cargotown-save", "version": 1, "values": {}})",
         "is missing"},
        {"a hexadecimal number", edited([](auto& v) {
             // C's strtod would accept this text as 1 * 2^4 = 16; the import must not.
             v["moneyAmount"] = {{"type", "double"}, {"value", "0x1p4"}};
         }),
         "key 'moneyAmount'"},
        {"a number after a space", edited([](auto& v) {
             // strtod would also skip the leading space and read 5.
             v["moneyAmount"] = {{"type", "double"}, {"value", " 5"}};
         }),
         "key 'moneyAmount'"},
        {"nesting 100000 deep", std::string(100000, '['), "nests deeper"},
        {"larger than a save", std::string(2 << 20, ' '), "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two texts are 100000 opening brackets and 2 << 20 = 2097152 spaces. Each must
        // end in an ordinary refusal with its own message, not in a crash.
        dir.Write("bad.json", c.text);
        EXPECT_NE(ImportRefused(dir, dir.File("bad.json")).find(c.message), std::string::npos);
    }
    // A value the location narrows further is brought into its range at the next start.
    dir.Write("edited.json", edited([](auto& v) {
                  // Unlike currentLevel 9 above, this value passes the import; the limit of 5 is
                  // applied only when the game starts.
                  v["cityLevel"] = {{"type", "int"}, {"value", 99}};
              }));
    CommandResult run = CargotownWithErrors("--import-save '" + dir.File("edited.json") +
                                            "' --data-dir '" + dir.path() + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_LE(PlayToLastDump(dir, "step 1\ndump\n")["playerData"]["cityLevel"].get<int>(), 5);
}

TEST(SaveTransferTest, OnlyARegularFileIsImportedAndAFailedExportLeavesNothing) {
    TempDir dir;
    ExportedFile(dir);
    // Opening a pipe for reading normally blocks until something writes to it, and nothing does
    // here, so the import has to recognise it first. /dev/zero is the opposite case: it never
    // ends.
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    for (const std::string& path :
         {dir.path(), dir.File("pipe"), std::string("/dev/zero"), dir.File("missing.json")}) {
        SCOPED_TRACE(path);
        // The returned message is not needed, as the status and the unchanged save are checked
        // inside.
        ImportRefused(dir, path);
    }
    // A folder already stands where the export should go. It must survive, and no .partial file
    // may stay beside it.
    fs::create_directory(dir.File("folder.json"));
    CommandResult run = CargotownWithErrors("--export-save '" + dir.File("folder.json") +
                                            "' --data-dir '" + dir.path() + "'");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(fs::is_directory(dir.File("folder.json")));
    EXPECT_FALSE(fs::exists(dir.File("folder.json.partial")));
    run = CargotownWithErrors("--export-save '" + dir.File("nowhere/save.json") + "' --data-dir '" +
                              dir.path() + "'");
    EXPECT_EQ(run.status, 1) << run.out;
    // An export does not create missing parent folders, whereas an import does create its data
    // folder.
    EXPECT_FALSE(fs::exists(dir.File("nowhere")));
}

}  // namespace
