#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/build_paths.h"
#include "tests/support/picture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Picture;

// Compared at half size, a pixel counts as changed when a channel moves by more than this (of
// 255): a software renderer's rounding of light, fog and blending stays within a few levels,
// while a colour that changes on purpose (a backdrop a tenth darker, a bar, a card) moves by
// twenty and more.
constexpr int kTolerance = 16;
// The share of pixels that may change beyond it: a few edge pixels of roads and roofs placed
// a pixel apart by another renderer version, about a hundred at half size. A changed word is
// several hundred.
constexpr double kShareAllowed = 0.001;

const std::string kReferences =
    std::string(engine::build_paths::SourceDir()) + "/tests/screens/window";

fs::path DiffFolder() {
    return fs::path(engine::build_paths::GameBinary()).parent_path() / "screens-diff";
}

// The same picture with a 24x20 block painted over (a changed word), or with every pixel
// nudged by a few levels (another renderer's rounding).
Picture Painted(Picture p, int x0, int y0) {
    for (int y = y0; y < y0 + 20; ++y)
        for (int x = x0; x < x0 + 24; ++x)
            for (int c = 0; c < 3; ++c)
                p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + c] ^= 0x80;
    return p;
}

// The tolerances pass another renderer's rounding and fail a changed word, on a real picture.
TEST(ScreensTest, TheToleranceTakesRoundingButNotAChangedWord) {
    Picture reference = testing_support::LoadPicture(kReferences + "/settings.png");
    ASSERT_FALSE(reference.empty()) << "run tools/screens/update_references.sh";
    Picture nudged = reference;
    for (size_t i = 0; i < nudged.rgb.size(); ++i)
        nudged.rgb[i] = static_cast<unsigned char>(
            std::clamp(nudged.rgb[i] + static_cast<int>(i % 7) * 3 - 9, 0, 255));
    struct Case {
        const char* what;
        Picture picture;
        bool passes;
    } cases[] = {
        {"the same picture", reference, true},
        {"rounded differently", nudged, true},
        {"a word changed", Painted(reference, 120, 200), false},
        {"a smaller picture", testing_support::HalfSize(reference), false},
    };
    for (const Case& c : cases) {
        auto difference = testing_support::Compare(reference, c.picture, kTolerance);
        EXPECT_EQ(difference.Share() <= kShareAllowed, c.passes)
            << c.what << ": " << difference.differing << " pixels";
    }
}

// Each scene, panel and popup drawn in the window under a virtual display, against its stored
// reference. With CARGOTOWN_UPDATE_REFERENCES=1 the pictures become the new references
// (tools/screens/update_references.sh).
TEST(ScreensTest, EveryScreenLooksAsItsReference) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    testing_support::TempDir dir;
    std::string command = "'" + std::string(engine::build_paths::SourceDir()) +
                          "/tools/screens/take_screens.sh' '" + engine::build_paths::GameBinary() +
                          "' '" + dir.path() + "' 2>&1";
    auto [output, status] = testing_support::RunCommand(command);
    ASSERT_EQ(status, 0) << output;
    bool update = std::getenv("CARGOTOWN_UPDATE_REFERENCES") != nullptr;
    std::set<std::string> taken;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().extension() != ".png") continue;
        std::string name = entry.path().filename().string();
        taken.insert(name);
        SCOPED_TRACE(name);
        Picture shot = testing_support::HalfSize(testing_support::LoadPicture(entry.path()));
        ASSERT_FALSE(shot.empty());
        std::string reference = kReferences + "/" + name;
        if (update) {
            ASSERT_TRUE(testing_support::SavePicture(reference, shot));
            continue;
        }
        Picture expected = testing_support::LoadPicture(reference);
        ASSERT_FALSE(expected.empty())
            << "no reference: run tools/screens/update_references.sh if this screen is new";
        auto difference = testing_support::Compare(expected, shot, kTolerance);
        if (difference.Share() <= kShareAllowed) continue;
        std::string diff = (DiffFolder() / name).string();
        testing_support::SavePicture(diff,
                                     testing_support::DifferenceImage(expected, shot, kTolerance));
        ADD_FAILURE() << difference.differing << " of " << difference.total
                      << " pixels differ; reference, picture and differences in " << diff
                      << " (a deliberate change: tools/screens/update_references.sh)";
    }
    if (update) return;
    // A reference without a screen any more is stale.
    for (const auto& entry : fs::directory_iterator(kReferences))
        EXPECT_TRUE(taken.count(entry.path().filename().string()))
            << entry.path() << " is no longer drawn; remove it";
}

}  // namespace
