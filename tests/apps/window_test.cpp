#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include <stb/stb_image.h>

#include "tests/support/temp_dir.h"

namespace {

// Opens the real window on a virtual display, plays a few frames and reads the picture back.
TEST(WindowTest, TheGameDrawsTheFactorySceneInAWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    testing_support::TempDir dir;
    // A location in progress opens the factory scene at once.
    std::string seed = "sqlite3 '" + dir.File("SaveData.db") + "' < '" +
                       std::string(CARGOTOWN_SOURCE_DIR) + "/tools/scripts/heavy_save.sql'";
    ASSERT_EQ(std::system(seed.c_str()), 0);
    std::string shot = dir.File("shot.png");
    std::string command = "xvfb-run -a -s '-screen 0 1024x1024x24' " +
                          std::string(CARGOTOWN_BINARY) + " --data-dir '" + dir.path() +
                          "' --frames 120 --screenshot '" + shot + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    std::set<int> colours;
    for (int i = 0; i < width * height; i += 97)
        colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    stbi_image_free(pixels);
    // Ground, buildings, trucks, bars and text: far more than a cleared screen.
    EXPECT_GT(colours.size(), 20u);
}

}  // namespace
