/*
 * Writes small settings files and checks the shadow switch, shadow map side and resolution scale
 * that LoadQuality reads back from their folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "render/quality.h"
#include "tests/support/temp_dir.h"

namespace {

// The quality setting of settings.json: read when given, defaults when absent or mistyped, the
// shadow map's side and the resolution kept within what devices take.
TEST(QualityTest, SettingsChooseShadowsAndTheirResolution) {
    struct Case {
        const char* settings;
        bool shadows;
        int size;
        // Rows that leave this out also check that the resolution stays full.
        float scale = 1;
    };
    // Out-of-range numbers go to the nearest limit, so 100000 becomes 4096 and 16 becomes 256,
    // while text of the wrong type gives the default.
    const Case cases[] = {
        {R"({"fixedTimestep": 0.02})", true, 2048},
        {R"({"render": {"shadows": false}})", false, 2048},
        {R"({"render": {"shadowMapSize": 1024}})", true, 1024},
        {R"({"render": {"shadowMapSize": 100000}})", true, 4096},
        {R"({"render": {"shadowMapSize": 16}})", true, 256},
        {R"({"render": {"shadows": "no", "shadowMapSize": "big"}})", true, 2048},
        {"not json", true, 2048},
        {R"({"render": {"resolutionScale": 0.75}})", true, 2048, 0.75f},
        {R"({"render": {"resolutionScale": 0.1}})", true, 2048, 0.5f},
        {R"({"render": {"resolutionScale": 3}})", true, 2048, 1},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // LoadQuality reads it.
        std::ofstream(dir.File("settings.json")) << c.settings;
        render::RenderQuality quality = render::LoadQuality(dir.path());
        EXPECT_EQ(quality.shadows, c.shadows) << c.settings;
        EXPECT_EQ(quality.shadowMapSize, c.size) << c.settings;
        EXPECT_EQ(quality.resolutionScale, c.scale) << c.settings;
    }
}

}  // namespace
