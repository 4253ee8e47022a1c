#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "tests/support/game_command.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kShots = 16;

// Pixels of the rising amount's pale gold in the upper two thirds of a screenshot, where the
// town lies under the interface.
int AmountPixels(const std::string& file) {
    int width = 0, height = 0, channels = 0;
    unsigned char* rgb = stbi_load(file.c_str(), &width, &height, &channels, 3);
    if (!rgb) return -1;
    int count = 0;
    for (int i = 0; i < width * height * 2 / 3; ++i) {
        const unsigned char* p = rgb + i * 3;
        count +=
            std::abs(p[0] - 255) <= 14 && std::abs(p[1] - 242) <= 14 && std::abs(p[2] - 140) <= 24;
    }
    stbi_image_free(rgb);
    return count;
}

// A new player's first paid delivery, pictured frame by frame in the window: the "+$" over
// the house appears between one frame and the next. With reduced motion no frame shows it.
TEST(WindowFeedbackTest, TheFirstPaidDeliveryRaisesItsAmountOnTheScreen) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        testing_support::TempDir dir;
        if (reduced) {
            std::string seed = "sqlite3 '" + dir.File("SaveData.db") +
                               "' \"CREATE TABLE save(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT "
                               "NULL, value NOT NULL) WITHOUT ROWID; PRAGMA user_version = 1; "
                               "INSERT INTO save VALUES ('reducedMotion', 'bool', 1)\"";
            ASSERT_EQ(std::system(seed.c_str()), 0);
        }
        std::ofstream script(dir.File("script.txt"));
        // The first delivery is paid about 16 s after the first purchase.
        script << "tap marker\nstep 2\nclick factory:0/BuyBtn\nwait 15.6\n";
        for (int i = 0; i < kShots; ++i)
            script << "screenshot " << dir.File("shot" + std::to_string(i) + ".png")
                   << "\nwait 0.07\n";
        script << "dump\n";
        script.close();
        std::string command = "xvfb-run -a -s '-screen 0 1024x1024x24' " +
                              testing_support::GameCommand() + " --data-dir '" + dir.path() +
                              "' --script '" + dir.File("script.txt") + "' > '" +
                              dir.File("out.txt") + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::vector<int> counts;
        for (int i = 0; i < kShots; ++i)
            counts.push_back(AmountPixels(dir.File("shot" + std::to_string(i) + ".png")));
        ASSERT_EQ(counts.size(), static_cast<size_t>(kShots));
        ASSERT_GE(counts[0], 0) << "no screenshot";
        std::string trace;
        for (int c : counts) trace += std::to_string(c) + " ";
        int first = -1;
        for (int i = 0; i < kShots && first < 0; ++i)
            if (counts[i] > 40) first = i;
        if (reduced) {
            EXPECT_EQ(first, -1) << trace;
            continue;
        }
        ASSERT_GT(first, 0) << trace;
        EXPECT_LT(counts[first - 1], 5) << trace;
    }
}

}  // namespace
