#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "platform/data_dir.h"
#include "platform/sqlite_save_store.h"
#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

// What follows `marker` in `line`, or "" when it is not there.
std::string RestOfLine(const std::string& line, const std::string& marker) {
    size_t at = line.find(marker);
    return at == std::string::npos ? "" : line.substr(at + marker.size());
}

// Opens the real window on a virtual display, plays a few frames and reads the picture back;
// the heavy scene (every factory, 52 office trucks) stays within a hundred draw calls.
TEST(WindowTest, TheGameDrawsTheFactorySceneInAWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    testing_support::TempDir dir;
    // A location in progress opens the factory scene at once.
    std::string seed = "sqlite3 '" + dir.File("SaveData.db") + "' < '" +
                       std::string(engine::build_paths::SourceDir()) +
                       "/tools/scripts/heavy_save.sql'";
    ASSERT_EQ(std::system(seed.c_str()), 0);
    std::string shot = dir.File("shot.png");
    std::string command = "xvfb-run -a -s '-screen 0 1024x1024x24' " +
                          testing_support::GameCommand() + " --data-dir '" + dir.path() +
                          "' --frames 120 --stats --screenshot '" + shot + "' 2>&1";
    auto [output, status] = testing_support::RunCommand(command);
    ASSERT_EQ(status, 0) << output;
    // It says which quality the frames settled on: the last one it lowered (or raised) to, or
    // the settings' own when frames kept within the budget.
    std::string calls, settled, last = "shadows 2048, resolution 100%";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (calls.empty()) calls = RestOfLine(line, "world draw calls a frame: ");
        if (settled.empty()) settled = RestOfLine(line, "render quality: ");
        for (const char* change : {"render quality lowered to ", "render quality raised to "})
            if (std::string quality = RestOfLine(line, change); !quality.empty()) last = quality;
    }
    ASSERT_FALSE(calls.empty()) << output;
    ASSERT_FALSE(settled.empty()) << output;
    // Buildings, trucks, cargo, trees and ground are drawn in batches, one a mesh kind and pass.
    EXPECT_GE(std::stoi(calls), 10) << output;
    EXPECT_LE(std::stoi(calls), 100) << output;
    EXPECT_EQ(settled, last) << output;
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

struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Pixels within `tolerance` of a colour, in the rows from `top` to `bottom` (0..1).
    int Count(int r, int g, int b, int tolerance = 12, float top = 0, float bottom = 1) const {
        int count = 0;
        for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &rgb[(y * width + x) * 3];
                count += std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                         std::abs(p[2] - b) <= tolerance;
            }
        return count;
    }
};

Screenshot Load(const std::string& file) {
    Screenshot picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return picture;
    picture.rgb.assign(pixels, pixels + picture.width * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

// Plays a script in the window and looks at each panel as a player would see it: a light
// card over a dimmed town, its rows, green price pills and the coin beside each price.
TEST(WindowTest, EachPanelIsDrawnAsACardWithItsRowsAndPrices) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    testing_support::TempDir dir;
    std::string seed = "sqlite3 '" + dir.File("SaveData.db") + "' < '" +
                       std::string(engine::build_paths::SourceDir()) +
                       "/tools/scripts/heavy_save.sql'";
    ASSERT_EQ(std::system(seed.c_str()), 0);
    std::string rich = "sqlite3 '" + dir.File("SaveData.db") +
                       "' \"INSERT OR REPLACE INTO save VALUES ('moneyAmount', 'double', 1e15)\"";
    ASSERT_EQ(std::system(rich.c_str()), 0);
    std::ofstream(dir.File("panels.txt"))
        << "step 2\nwait 5\nscreenshot " << dir.File("hud.png")
        << "\ntap factory:0\nwait 0.3\nscreenshot " << dir.File("factory.png")
        << "\nclick CloseFactoryBtn\ntap office\nwait 0.3\n"
        << "screenshot " << dir.File("office.png")
        << "\nclick CloseShopBtn\nads ready\nclick speedUpBtn\n"
        << "step 2\nscreenshot " << dir.File("ad.png") << "\n";
    std::string command = "xvfb-run -a -s '-screen 0 1024x1024x24' " +
                          testing_support::GameCommand() + " --data-dir '" + dir.path() +
                          "' --script '" + dir.File("panels.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Screenshot hud = Load(dir.File("hud.png"));
    ASSERT_EQ(hud.width, 540);
    for (const char* name : {"factory.png", "office.png"}) {
        SCOPED_TRACE(name);
        Screenshot panel = Load(dir.File(name));
        ASSERT_EQ(panel.width, 540);
        // The card fills much of the lower screen; the town above it is dimmed.
        EXPECT_GT(panel.Count(250, 245, 235, 8, 0.45f, 1.0f), 540 * 960 / 12);
        EXPECT_EQ(panel.Count(250, 245, 235, 8, 0, 0.12f), 0);
        // Price pills: green buttons, each with its gold coin.
        EXPECT_GT(panel.Count(77, 194, 89, 14), 2000);
        EXPECT_GT(panel.Count(255, 199, 26, 30), 40);
    }
    // Without a panel the town is not dimmed and no card is drawn.
    EXPECT_LT(hud.Count(250, 245, 235, 8), 200);
    // A rewarded video shows the house ad's card over everything: its blue header and cream body.
    Screenshot ad = Load(dir.File("ad.png"));
    EXPECT_GT(ad.Count(69, 140, 237, 10, 0.1f, 0.45f), 540 * 960 / 6);
    EXPECT_GT(ad.Count(250, 245, 235, 8, 0.45f, 0.9f), 540 * 960 / 6);
}

// The loudest sample of a wave file that OpenAL Soft wrote (16-bit or float samples), 0..1.
float Peak(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    int bits = 0;
    float peak = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        size_t size = u32(at + 4), body = at + 8;
        if (id == "fmt ") bits = static_cast<unsigned char>(bytes[body + 14]);
        if (id == "data")
            for (size_t i = body; i + bits / 8 <= std::min(bytes.size(), body + size);
                 i += bits / 8) {
                float v = 0;
                if (bits == 32) std::memcpy(&v, bytes.data() + i, 4);
                if (bits == 16) {
                    int16_t s = 0;
                    std::memcpy(&s, bytes.data() + i, 2);
                    v = s / 32768.0f;
                }
                peak = std::max(peak, std::fabs(v));
            }
        at = body + size + (size & 1);
    }
    return peak;
}

// The window with OpenAL Soft writing what it mixes to a wave file: the music is quiet, a
// purchase's chime stands out above it, and with sound off the file holds silence.
TEST(WindowTest, APurchaseIsHeardThroughOpenAlsWaveOutput) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const struct {
        bool soundOn;
        bool purchase;
        float atLeast, below;
    } cases[] = {
        {true, false, 0.02f, 0.2f},
        {true, true, 0.25f, 1.01f},
        {false, true, 0.0f, 1e-6f},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        dir.Write("alsoft.conf", "[wave]\nfile = " + dir.File("out.wav") + "\n");
        std::string script = "step 1\ntap marker\nstep 2\n";
        if (c.purchase) script += "click factory:0/BuyBtn\n";
        dir.Write("script.txt", script);
        if (!c.soundOn)
            platform::SqliteSaveStore::Open(dir.File(platform::kSaveFileName))
                .store->Save("isSound", false);
        std::string command = "ALSOFT_DRIVERS=wave ALSOFT_CONF='" + dir.File("alsoft.conf") +
                              "' xvfb-run -a -s '-screen 0 1024x1024x24' " +
                              testing_support::GameCommand() + " --data-dir '" + dir.path() +
                              "' --frames 90 --script '" + dir.File("script.txt") + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        float peak = Peak(dir.File("out.wav"));
        EXPECT_GE(peak, c.atLeast) << c.soundOn << c.purchase;
        EXPECT_LT(peak, c.below) << c.soundOn << c.purchase;
    }
}

}  // namespace
