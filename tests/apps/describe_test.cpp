/*
 * Runs the built game with --describe and checks the JSON it prints from three sides. The text
 * must equal the checked-in schema byte for byte, selected fields must have the expected use, type
 * and default, and the content generator must obey the schema it is handed. The last test never
 * starts the game: it edits copies of the checked-in file, so it relies on the first test to tie
 * that file to this build.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/file_bytes.h"
#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadBytes;

using nlohmann::json;

const std::string kSchemaFile =
    std::string(engine::build_paths::SourceDir()) + "/tools/content/schema.json";
const std::string kGenerator =
    std::string(engine::build_paths::SourceDir()) + "/tools/content/generate_content.py";

testing_support::CommandResult Describe() {
    return testing_support::RunCommand(testing_support::GameCommand() + " --describe");
}

// Returns a copy of the first field with that name, or a JSON null when none matches, so callers
// test is_object() before reading it. The component itself must exist, because operator[] on a
// const json does not add a missing key.
json FieldOf(const json& schema, const std::string& component, const std::string& field) {
    for (const json& f : schema["components"][component]["fields"])
        if (f["name"] == field) return f;
    return nullptr;
}

// The content tool checks against a copy of the game's own description; the copy must be
// the description of this build.
TEST(DescribeTest, TheCheckedInSchemaIsWhatTheGameDescribes) {
    auto run = Describe();
    ASSERT_EQ(run.status, 0) << run.out;
    // Comparing inside EXPECT_TRUE keeps a failure down to the refresh hint; EXPECT_EQ would print
    // both whole texts.
    EXPECT_TRUE(run.out == ReadBytes(kSchemaFile))
        << "tools/content/schema.json is out of date; refresh it with\n"
           "  python3 tools/content/generate_content.py --schema-from build/cargotown";
}

// Each field carries its use, its type as content writes it and the value a new object holds.
TEST(DescribeTest, FieldsCarryTheirUseTypeAndDefault) {
    struct Case {
        const char* component;
        const char* field;
        const char* use;
        json type;
        json defaultValue;
    };
    // The full range of a 32-bit int. The minimum is written as a long long because 2147483648
    // does not fit an int before the minus sign is applied.
    const json anyInt = {{"kind", "int"}, {"min", -2147483648LL}, {"max", 2147483647}};
    // Nested braces turn into JSON by shape: a list of pairs that each start with a string becomes
    // an object, anything else an array. So {{"kind", "color"}} is {"kind":"color"}, while
    // {"Shop"} is ["Shop"].
    const Case cases[] = {
        {"Factory", "factoryID", "editor", anyInt, 0},
        {"Factory", "goodsColor", "optional", {{"kind", "color"}}, {1.0, 1.0, 1.0, 1.0}},
        {"Factory", "shop", "editor", {{"kind", "component"}, {"fits", {"Shop"}}}, nullptr},
        {"Factory", "truckPathForward", "state", {{"kind", "points"}}, nullptr},
        {"Button", "anchor", "optional", {{"kind", "vec3"}}, {0.5, 0.5, 0.0}},
        {"Button",
         "onClick",
         "optional",
         {{"kind", "list"}, {"of", {{"kind", "call"}}}},
         json::array()},
        // A reference to a class takes the classes derived from it too.
        {"GameGUI",
         "productionProgressIcon",
         "editor",
         {{"kind", "component"}, {"fits", {"FillImage", "Image"}}},
         nullptr},
        {"PlayerData", "exitTime", "state", {{"kind", "date"}}, nullptr},
        {"PlayerData", "prestige", "state", anyInt, 1},
        {"PlayerData", "moneyAmount", "state", {{"kind", "number"}}, 100.0},
        // An enum is written as its number.
        {"Truck", "truckType", "state", anyInt, 0},
    };
    auto run = Describe();
    ASSERT_EQ(run.status, 0) << run.out;
    json schema = json::parse(run.out);
    for (const Case& c : cases) {
        json field = FieldOf(schema, c.component, c.field);
        // Stops here for a field that was not found, since the lookups below expect an object.
        ASSERT_TRUE(field.is_object()) << c.component << "." << c.field;
        EXPECT_EQ(field["use"], c.use) << c.component << "." << c.field;
        EXPECT_EQ(field["type"], c.type) << c.component << "." << c.field;
        // A null expectation matches a stored null and also an absent key, because operator[] on a
        // non-const json adds the key as null. Numbers compare by value, so 100 and 100.0 are
        // equal.
        EXPECT_EQ(field["default"], c.defaultValue) << c.component << "." << c.field;
    }
    // JSON arrays compare in order, so this pins the order of the methods as well as their names.
    EXPECT_EQ(schema["components"]["FactoryUpgradePanel"]["methods"],
              json({"UpgradeFactory", "UpgradeManagerRV", "UpgradeManager"}));
}

// The content generator knows the components only from the schema: an edit of the schema
// alone makes it refuse the shipped content, naming the file and the field.
TEST(DescribeTest, TheContentGeneratorChecksAgainstTheSchema) {
    // Standard error is merged into the output, so a message is found whichever stream the
    // generator writes it to.
    auto check = [](const std::string& schemaFile) {
        return testing_support::RunCommand("python3 '" + kGenerator + "' --check --schema '" +
                                           schemaFile + "' 2>&1");
    };
    // The unedited schema has to pass first; otherwise the refusals below could come from the
    // content and not from the edit.
    auto plain = check(kSchemaFile);
    ASSERT_EQ(plain.status, 0) << plain.out;

    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string error;
    };
    // The explicit json& return type matters: the edits assign through it, and a plain auto would
    // change a copy. An unknown name throws, which fails the test instead of leaving the schema
    // unedited.
    auto field = [](json& schema, const char* component, const char* name) -> json& {
        for (json& f : schema["components"][component]["fields"])
            if (f["name"] == name) return f;
        throw std::runtime_error(name);
    };
    // Each edit makes one rule stricter than the shipped content can meet. Lowering max to 1, for
    // example, leaves min alone, so the expected message reads "from -2147483648 to 1".
    const Case cases[] = {
        {"content sets a field that is runtime state",
         [&](json& s) { field(s, "Factory", "factoryID")["use"] = "state"; },
         "Factory.factoryID is runtime state"},
        {"a required field is missing",
         [](json& s) {
             // No shipped Level sets newField, and the use "editor" makes a field required, so
             // adding it to the schema is enough for a refusal.
             s["components"]["Level"]["fields"].push_back(
                 {{"name", "newField"}, {"use", "editor"}, {"type", {{"kind", "bool"}}}});
         },
         "missing field newField of Level"},
        {"a whole number beyond the field's range",
         [&](json& s) { field(s, "Factory", "factoryID")["type"]["max"] = 1; },
         "expected a whole number from -2147483648 to 1"},
        {"a required reference is null",
         [&](json& s) { field(s, "Factory", "resourcesTargetHouse")["use"] = "editor"; },
         "resourcesTargetHouse: expected a node path, got null"},
        {"a reference to a node without a fitting component",
         [&](json& s) { field(s, "Factory", "shop")["type"]["fits"] = {"Truck"}; },
         "has none of Truck"},
        {"a button calls a method the class does not have",
         [](json& s) { s["components"]["GameGUI"]["methods"] = json::array(); },
         "GameGUI has no method"},
        {"an unknown component", [](json& s) { s["components"].erase("Shop"); },
         "unknown component 'Shop'"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        // Parsed afresh for each case, so that edits do not add up and an earlier one cannot cause
        // a later error.
        json schema = json::parse(ReadBytes(kSchemaFile));
        c.edit(schema);
        dir.Write("schema.json", schema.dump(2));
        auto run = check(dir.File("schema.json"));
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.out;
        // The status alone is not enough, since Python also exits with 1 on an uncaught exception;
        // the text shows that the intended rule refused.
        EXPECT_NE(run.out.find(c.error), std::string::npos) << c.what << ": " << run.out;
    }
}

}  // namespace
