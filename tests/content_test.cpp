#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "engine/content_error.h"
#include "engine/engine.h"
#include "engine/field_codec.h"
#include "engine/resources.h"
#include "game/content_check.h"
#include "game/game.h"
#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "tests/support/finders.h"
#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_game.h"

namespace {

// Every node tree of the content folder by resource name, settings and tables aside.
std::vector<std::string> TemplateNames() {
    std::vector<std::string> names;
    for (auto& entry :
         std::filesystem::recursive_directory_iterator(engine::build_paths::ContentDir())) {
        std::filesystem::path relative =
            std::filesystem::relative(entry.path(), engine::build_paths::ContentDir());
        // Plain data files: the settings, the interface kit's tables and the text tables.
        bool plain =
            relative == "settings.json" || *relative.begin() == "ui" || *relative.begin() == "text";
        if (entry.path().extension() == ".json" && !plain)
            names.push_back(relative.replace_extension("").string());
    }
    return names;
}

// Every content file loads and passes the loader's checks.
TEST(ContentTest, EveryFileOfTheContentFolderLoads) {
    engine::Engine e(engine::EngineSettings{engine::build_paths::ContentDir()});
    game::RegisterGameComponents(e.registry);
    const std::vector<std::string> names = TemplateNames();
    for (const std::string& name : names) EXPECT_NO_THROW(e.resources.Template(name)) << name;
    EXPECT_GE(names.size(), 11u);
}

// One required reference written in a content file: the JSON value and its path there.
struct ReferenceSite {
    nlohmann::json* value;
    std::string jsonPath;
    const engine::FieldType* type;  // a node or a component of some classes
};

bool IsReference(const engine::FieldType& type) {
    return type.kind == engine::FieldKind::kNode || type.kind == engine::FieldKind::kComponent;
}

// The references of fields of `use` written in a content tree.
void CollectReferences(nlohmann::json& node, const std::string& at,
                       const engine::ComponentRegistry& registry, engine::FieldUse use,
                       std::vector<ReferenceSite>& out) {
    for (size_t i = 0; node.contains("components") && i < node["components"].size(); ++i) {
        nlohmann::json& c = node["components"][i];
        const engine::ComponentType* type = registry.Find(c["type"].get<std::string>());
        for (auto& [key, value] : c.items()) {
            const engine::FieldInfo* field = type->FindField(key);
            if (!field || field->use != use) continue;
            std::string path = at + ".components[" + std::to_string(i) + "]." + key;
            if (IsReference(*field->type)) out.push_back({&value, path, field->type});
            if (field->type->kind != engine::FieldKind::kList) continue;
            const auto* element = static_cast<const engine::ListType&>(*field->type).element;
            for (size_t j = 0; IsReference(*element) && j < value.size(); ++j)
                out.push_back({&value[j], path + "[" + std::to_string(j) + "]", element});
        }
    }
    for (size_t i = 0; node.contains("children") && i < node["children"].size(); ++i)
        CollectReferences(node["children"][i], at + ".children[" + std::to_string(i) + "]",
                          registry, use, out);
}

// A path to a node of `root` the reference cannot take: one without a component of the
// field's class, or no node at all for a plain node reference. Only the first child of a name
// is looked at, as paths resolve to it.
std::string WrongKindPath(const engine::NodeTemplate& root, const engine::FieldType& type) {
    if (type.kind == engine::FieldKind::kNode) return "NoSuchNode";
    const auto& ref = static_cast<const engine::ComponentRefType&>(type);
    std::function<bool(const engine::NodeTemplate&, const std::string&, std::string&)> find =
        [&](const engine::NodeTemplate& node, const std::string& path, std::string& out) {
            bool fits = false;
            for (const auto& c : node.components) fits = fits || ref.fits(*c.type->sample);
            if (!fits) return out = path, true;
            std::vector<std::string> seen;
            for (const auto& child : node.children) {
                if (std::find(seen.begin(), seen.end(), child.name) != seen.end()) continue;
                seen.push_back(child.name);
                if (find(child, path == "." ? child.name : path + "/" + child.name, out))
                    return true;
            }
            return false;
        };
    std::string out;
    return find(root, ".", out) ? out : "";
}

// Every required reference of every content file, set to null, to an empty path and to a node
// of the wrong kind, is refused by the check that runs at start, naming the file and the
// field: none reaches the game as a null object.
TEST(ContentTest, EveryRequiredReferenceMustNameANodeOfTheRightKind) {
    engine::Engine e(engine::EngineSettings{engine::build_paths::ContentDir()});
    game::RegisterGameComponents(e.registry);
    size_t swept = 0;
    for (const std::string& name : TemplateNames()) {
        const std::string file =
            std::string(engine::build_paths::ContentDir()) + "/" + name + ".json";
        nlohmann::json tree = e.resources.Json(name);
        const engine::NodeTemplate& root = e.resources.Template(name);
        std::vector<ReferenceSite> sites;
        CollectReferences(tree, "$", e.registry, engine::FieldUse::kEditor, sites);
        for (const ReferenceSite& site : sites) {
            const nlohmann::json original = *site.value;
            std::string wrong = WrongKindPath(root, *site.type);
            ASSERT_FALSE(wrong.empty()) << file << " " << site.jsonPath;
            for (const nlohmann::json& bad :
                 {nlohmann::json(nullptr), nlohmann::json(""), nlohmann::json(wrong)}) {
                *site.value = bad;
                try {
                    e.resources.Check(tree, name);
                    ADD_FAILURE() << file << ": " << site.jsonPath << " = " << bad << " passed";
                } catch (const engine::ContentError& error) {
                    EXPECT_EQ(
                        std::string(error.what()).rfind(file + ": " + site.jsonPath + ": ", 0), 0u)
                        << error.what();
                }
            }
            *site.value = original;
            ++swept;
        }
    }
    // The sweep reached the levels' and the factory scene's many references.
    EXPECT_GT(swept, 500u);
}

// The other side of the check: a reference content may leave out is one the game does
// without. With every optional reference of every file set to null, a bot plays the first
// locations (coins over houses, balloons, ads, panels) to the end.
TEST(ContentTest, ContentLeavingOutEveryOptionalReferencePlays) {
    engine::Engine e(engine::EngineSettings{engine::build_paths::ContentDir()});
    game::RegisterGameComponents(e.registry);
    testing_support::TempDir content;
    std::filesystem::copy(engine::build_paths::ContentDir(), content.path(),
                          std::filesystem::copy_options::recursive);
    for (const std::string& name : TemplateNames()) {
        nlohmann::json tree = e.resources.Json(name);
        std::vector<ReferenceSite> sites;
        CollectReferences(tree, "$", e.registry, engine::FieldUse::kOptional, sites);
        for (const ReferenceSite& site : sites) *site.value = nullptr;
        std::ofstream(content.File(name + ".json")) << tree.dump();
    }
    auto run = testing_support::RunCommand(testing_support::GameCommand() +
                                           " --headless --bot roi --bot-hours 0.3 --ads all" +
                                           " --content '" + content.path() + "' 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
}

// Each location's level description, entered for real, has what the game expects of it.
TEST(ContentTest, EveryLocationEntersWithACompleteLevelDescription) {
    for (int32_t location = 0; location < 6; ++location) {
        testing_support::TestGame game(
            [&](platform::SaveStore& save) { save.Save("currentLevel", location); });
        game.Enter();
        auto* controller = testing_support::FindOne<game::MainController>(game.engine());
        ASSERT_NE(controller, nullptr) << location;
        game::Level& level = *controller->currentLevel;
        const auto& data = *game::GameData::gameData;
        size_t slots = level.cityHouses->ChildCount();
        EXPECT_EQ(slots, data.cityDeliveriesLevels.size()) << location;
        EXPECT_EQ(level.emptySpots->ChildCount(), slots - 1) << location;
        EXPECT_GE(controller->finalTutorial.size(), 6u);
        EXPECT_LE(level.tutorialSteps.size(), controller->tutorialSteps.size());
        EXPECT_EQ(level.factories.size(), data.factories.size());
        for (size_t i = 0; i < level.factories.size(); ++i) {
            // The ID has to equal the position in the list: the third factory carries ID 2.
            EXPECT_EQ(level.factories[i]->factoryID, static_cast<int>(i));
            EXPECT_EQ(level.factories[i]->trucksAmount, 0)
                << "an unowned factory must start without trucks";
            EXPECT_GE(level.factories[i]->pathForward->ChildCount(), 2u);
            EXPECT_GE(level.factories[i]->pathBack->ChildCount(), 2u);
            // Strictly below: a maxLevel equal to the last new-truck level fails too.
            EXPECT_LT(level.factories[i]->maxLevel, data.factoryNewTruckLevels.back());
        }
        EXPECT_EQ(level.shop->shopLevels->ChildCount(), 3u);
        for (size_t i = 0; i < slots; ++i)
            EXPECT_GE(level.cityHouses->Child(i)
                          ->Child(0)
                          ->GetComponent<game::House>()
                          ->levels->ChildCount(),
                      2u);
        EXPECT_NE(game.Dump()["playerData"]["currentLevel"], nullptr);
        // Run returns the error text of its commands, so an empty string means thirty seconds of
        // play raised none.
        EXPECT_EQ(game.Run("wait 30"), "") << location;
    }
}

// The text tables stay complete: a key another language has missing from one table stops the
// game at start, and a text the content shows without a translation fails the content check;
// both name the table and the text.
TEST(ContentTest, ATextTableMissingATranslationIsRefused) {
    using nlohmann::json;
    struct Case {
        const char* table;
        std::function<void(json&)> edit;
        const char* says;
    };
    const Case cases[] = {
        {"fr", [](json& t) { t.erase("Settings"); }, "no translation of \"Settings\", which "},
        // A label's text that neither table has.
        {"de fr", [](json& t) { t.erase("Settings"); },
         "no translation of \"Settings\", shown by "},
        {"de", [](json& t) { t.erase("Grain Farm"); }, "no translation of \"Grain Farm\""},
        // A text only the code writes is a key of one table: the other must have it too.
        {"de", [](json& t) { t.erase("No video right now"); },
         "no translation of \"No video right now\", which "},
        {"fr", [](json& t) { t["Lvl.{0}"] = "Niv."; }, "same values and sprite tags"},
        {"de", [](json& t) { t["Upgrade {0}"] = "{1} ausbauen"; }, "same values and sprite tags"},
        {"fr", [](json& t) { t["Settings"] = 7; }, "expected a text"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir content;
        std::filesystem::copy(engine::build_paths::ContentDir(), content.path(),
                              std::filesystem::copy_options::recursive);
        std::string file;
        for (const char* code : {"de", "fr"}) {
            if (std::string(c.table).find(code) == std::string::npos) continue;
            std::string path = content.File(std::string("text/") + code + ".json");
            json table = json::parse(std::ifstream(path));
            c.edit(table);
            std::ofstream(path) << table.dump(2);
            if (file.empty()) file = path;  // the table named first
        }
        engine::ComponentRegistry registry;
        engine::Resources resources(content.path(), registry);
        try {
            game::CheckTexts(resources);
            game::CheckShownTexts(resources);
            ADD_FAILURE() << "accepted: " << c.says;
        } catch (const engine::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(file), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
    engine::ComponentRegistry registry;
    engine::Resources shipped(engine::build_paths::ContentDir(), registry);
    EXPECT_NO_THROW(game::CheckTexts(shipped));
    EXPECT_NO_THROW(game::CheckShownTexts(shipped));
}

}  // namespace
