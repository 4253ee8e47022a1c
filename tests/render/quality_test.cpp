/*
 * Checks how render settings are read by writing each case's text to a settings.json in a
 * temporary folder and loading quality from that folder. One table lists accepted texts with the
 * values they must give, the other lists refused texts with the field the error must name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content_error.h"
#include "render/quality.h"
#include "tests/support/temp_dir.h"

namespace {

// Each call gets its own folder, so no case sees another's settings. The unnamed stream closes at
// the end of its statement, before the folder is read.
render::RenderQuality Load(const char* settings) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("settings.json")) << settings;
    return render::LoadQuality(dir.path());
}

// The quality setting of settings.json: read when given, defaults when absent.
TEST(QualityTest, SettingsChooseShadowsAndTheirResolution) {
    struct Case {
        const char* settings;
        bool shadows;
        int size;
        // Rows that leave out the last value expect full resolution.
        float scale = 1;
    };
    // The rows with 256 and 4096 pin both as accepted sizes; 128 and 8192 are refused in the next
    // test.
    const Case cases[] = {
        {R"({"fixedTimestep": 0.02})", true, 2048},
        {R"({"render": {"shadows": false}})", false, 2048},
        {R"({"render": {"shadowMapSize": 1024}})", true, 1024},
        {R"({"render": {"shadowMapSize": 256}})", true, 256},
        {R"({"render": {"shadowMapSize": 4096}})", true, 4096},
        {R"({"render": {"resolutionScale": 0.75}})", true, 2048, 0.75f},
        {R"({"render": {"resolutionScale": 0.5}})", true, 2048, 0.5f},
    };
    for (const Case& c : cases) {
        render::RenderQuality quality = Load(c.settings);
        EXPECT_EQ(quality.shadows, c.shadows) << c.settings;
        EXPECT_EQ(quality.shadowMapSize, c.size) << c.settings;
        // Exact comparison works because 1, 0.75 and 0.5 have exact binary forms.
        EXPECT_EQ(quality.resolutionScale, c.scale) << c.settings;
    }
}

// A value the drawing cannot use is refused by name, not clamped or passed over.
TEST(QualityTest, AValueOfTheWrongTypeOrOutOfRangeIsRefusedByField) {
    struct Case {
        const char* settings;
        const char* field;
    };
    // 1000 and 2048.5 lie between accepted sizes, so a range check alone would let them through.
    const Case cases[] = {
        {"not json", "$: malformed JSON"},
        {"[]", "$: expected an object"},
        {R"({"render": []})", "$.render: expected an object"},
        {R"({"render": {"shadows": "no"}})", "$.render.shadows"},
        {R"({"render": {"shadowMapSize": "big"}})", "$.render.shadowMapSize"},
        {R"({"render": {"shadowMapSize": -2048}})", "$.render.shadowMapSize"},
        {R"({"render": {"shadowMapSize": 1000}})", "$.render.shadowMapSize"},
        {R"({"render": {"shadowMapSize": 2048.5}})", "$.render.shadowMapSize"},
        {R"({"render": {"shadowMapSize": 128}})", "$.render.shadowMapSize"},
        {R"({"render": {"shadowMapSize": 8192}})", "$.render.shadowMapSize"},
        {R"({"render": {"resolutionScale": 0.1}})", "$.render.resolutionScale"},
        {R"({"render": {"resolutionScale": 3}})", "$.render.resolutionScale"},
        {R"({"render": {"shadowMapSise": 1024}})", "$.render.shadowMapSise: unknown"},
    };
    for (const Case& c : cases) {
        try {
            Load(c.settings);
            // Runs only if Load returned; it records the failure without ending the loop, so later
            // rows are still tried.
            ADD_FAILURE() << "accepted " << c.settings;
        } catch (const engine::ContentError& e) {
            // Looks for a part of the message, such as "settings.json: $.render.shadows", so any
            // wording may follow the field.
            EXPECT_NE(std::string(e.what()).find(std::string("settings.json: ") + c.field),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
