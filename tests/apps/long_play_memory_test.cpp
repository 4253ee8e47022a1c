#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

// A line of this process's /proc status ("VmRSS", "VmHWM") in bytes.
long StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1)) * 1024;
    return -1;
}

// Starts the peak over again from the memory in use now.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

// While no interstitial can be filled the game tries one on every step: whatever it keeps
// per try (log lines, reported events) would grow without end.
TEST(LongPlayMemoryTest, HoursWithoutAnAdToFillKeepMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    TestGame game([](platform::SaveStore& save) {
        save.Save("isActiveFactory", true);
        save.Save("tutorialLevel", int32_t{6});
        save.Save("moneyAmount", 1000.0);
    });
    game.Run("ads fill 0\nads ready\nwait 200");  // the interstitial is due from 180 s
    game.Events();
    ASSERT_TRUE(ResetPeak());
    long start = StatusBytes("VmRSS");
    int64_t steps = game.engine().stepCount;
    ASSERT_EQ(game.Run("wait 24000"), "");
    ASSERT_EQ(game.engine().stepCount - steps, 1'200'000);
    long grown = StatusBytes("VmHWM") - start;
    EXPECT_LT(grown, 20L << 20) << "peak " << grown / 1024 << " KiB above the start";
    auto events = game.Events();
    EXPECT_EQ(std::count_if(
                  events.begin(), events.end(),
                  [](const auto& e) { return e["params"].value("result", "") == "not_available"; }),
              0)
        << "the due interstitial was told once, before the stretch";
    EXPECT_LE(game.engine().log.Lines().size(), engine::Log::kKeptLines);
}

}  // namespace
