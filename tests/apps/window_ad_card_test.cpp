#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "tests/support/game_command.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ShellWord;

// The game played line by line through its standard input, from a town in progress at 540x960:
// in a real window under Xvfb, pressed and keyed through the X server as a mouse and keyboard
// would (xdotool), or headless, where the same fingers are the driver's press, release and back.
class Player {
  public:
    Player(bool window, const testing_support::TempDir& dir) : window_(window), dir_(dir) {
        std::string golden = std::string(engine::build_paths::SourceDir()) + "/tests/golden/";
        auto imported =
            testing_support::RunCommand(testing_support::GameCommand() + " --import-save " +
                                        ShellWord(golden + "location0.save.json") + " --data-dir " +
                                        ShellWord(dir.path()) + " 2>&1");
        EXPECT_EQ(imported.status, 0) << imported.out;
        std::string game = testing_support::GameCommand() +
                           " --script /dev/stdin --seed 7 --data-dir " + ShellWord(dir.path());
        std::string command = window ? "xvfb-run -a -s '-screen 0 1280x1280x24' sh -c " +
                                           ShellWord("echo \"$DISPLAY $XAUTHORITY\" > " +
                                                     ShellWord(dir.File("display")) + "; exec " +
                                                     game + " --window 540x960")
                                     : game + " --headless --screen 540x960";
        game_ = popen((command + " > " + ShellWord(dir.File("out.txt")) + " 2>&1").c_str(), "w");
    }
    ~Player() {
        if (game_) pclose(game_);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Runs driver lines, then a dump, and returns the dump; what the lines printed is kept.
    nlohmann::json Run(const std::string& lines) {
        std::fputs((lines + "\ndump\n").c_str(), game_);
        std::fflush(game_);
        printed_.clear();
        for (auto end = std::chrono::steady_clock::now() + std::chrono::minutes(3);
             std::chrono::steady_clock::now() < end;) {
            std::ifstream out(dir_.File("out.txt"));
            out.seekg(static_cast<std::streamoff>(read_));
            for (std::string line; std::getline(out, line) && !out.eof();) {
                read_ += line.size() + 1;
                if (line.rfind("{\"scene\"", 0) == 0) return nlohmann::json::parse(line);
                printed_.push_back(line);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the game stopped answering";
        return {};
    }
    // The pixel of a target, as "X Y".
    std::string Where(const std::string& target) {
        Run("where " + target);
        return printed_.empty() ? "" : printed_.back();
    }
    // A finger down at a pixel, and up again.
    void Press(const std::string& at) { Finger("mousemove " + at + " mousedown 1", "press " + at); }
    void Release() { Finger("mouseup 1", "release"); }
    void Tap(const std::string& at) {
        Press(at);
        Release();
    }
    void Back() { Finger("key Escape", "back"); }

  private:
    // Through the X server into the window, which takes its events before each step; or as the
    // driver's own line.
    void Finger(const std::string& xdotool, const std::string& line) {
        if (!window_) {
            std::fputs((line + "\n").c_str(), game_);
            return;
        }
        std::string display, authority;
        std::ifstream(dir_.File("display")) >> display >> authority;
        std::string command = "DISPLAY=" + ShellWord(display) +
                              " XAUTHORITY=" + ShellWord(authority) + " xdotool " + xdotool;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }

    bool window_;
    const testing_support::TempDir& dir_;
    FILE* game_ = nullptr;
    size_t read_ = 0;
    std::vector<std::string> printed_;
};

// What a player could see react beneath a card: the panels, the money, the held buildings, the
// tap bonus, and the card itself.
nlohmann::json Beneath(const nlohmann::json& dump) {
    return {{"panels", dump["panels"]},
            {"money", dump["playerData"]["moneyAmount"]},
            {"factory working", dump["factories"][0]["isWorking"]},
            {"office working", dump["shop"]["isWorking"]},
            {"tap bonus", dump["gameData"]["tapSpeedUp"]},
            {"card", !dump["ads"]["card"].is_null()}};
}

// One script over a rewarded card and an interstitial: taps on what lies beneath, the back
// key, a hold begun before the card. Nothing beneath reacts, the welcome popup pays once (x5),
// and the window, pressed through the X server, ends each stage as the headless driver does.
std::vector<nlohmann::json> PlayOverCards(Player& p) {
    std::vector<nlohmann::json> seen;
    auto check = [&](const nlohmann::json& dump) {
        seen.push_back(Beneath(dump));
        return dump;
    };
    // A rewarded card over the welcome popup: taps on Collect and on the office, and back, which
    // would collect, reach nothing.
    p.Run("step 2\npause\nclock +3600\nresume\nstep 2\nads ready");
    std::string collect = p.Where("CollectBtn"), office = p.Where("office");
    auto before = check(p.Run("click welcome5xBtn\nstep 2"));
    EXPECT_EQ(before["ads"]["card"]["type"], "rewarded");
    p.Tap(collect);
    p.Back();
    p.Tap(office);
    auto under = check(p.Run("step 5"));
    EXPECT_EQ(under["playerData"]["moneyAmount"], before["playerData"]["moneyAmount"]);
    EXPECT_EQ(under["panels"], before["panels"]);
    EXPECT_FALSE(under["ads"]["card"].is_null());
    // Its end pays five times the reward, once, and the popup closes.
    auto paid = check(p.Run("ads reward\nstep 5"));
    double reward = before["gameGUI"]["returnReward"];
    EXPECT_GT(reward, 0);
    EXPECT_NEAR(paid["playerData"]["moneyAmount"].get<double>() -
                    before["playerData"]["moneyAmount"].get<double>(),
                5 * reward, 1);
    EXPECT_EQ(paid["panels"], nlohmann::json::array());
    // A hold on a factory, begun before an interstitial, ends with it; taps and back under the
    // card open nothing and build no tap bonus.
    std::string factory = p.Where("factory:0"), button = p.Where("TapSpeedBtn");
    p.Press(factory);
    EXPECT_TRUE(check(p.Run("ads ready\nwait 0.5"))["factories"][0]["isWorking"]);
    auto card = check(p.Run("wait 185"));
    EXPECT_EQ(card["ads"]["card"]["type"], "interstitial");
    EXPECT_FALSE(card["factories"][0]["isWorking"]);
    p.Release();
    p.Tap(office);
    p.Tap(button);
    p.Back();
    auto after = check(p.Run("step 5"));
    EXPECT_EQ(after["panels"], nlohmann::json::array());
    EXPECT_FALSE(after["factories"][0]["isWorking"]);
    EXPECT_EQ(after["gameData"]["tapSpeedUp"], 0);
    EXPECT_FALSE(after["ads"]["card"].is_null());
    auto closed = check(p.Run("ads close\nstep 5"));
    EXPECT_TRUE(closed["ads"]["card"].is_null());
    EXPECT_EQ(closed["panels"], nlohmann::json::array());
    EXPECT_FALSE(closed["factories"][0]["isWorking"]);
    return seen;
}

TEST(WindowAdCardTest, PressesHoldsAndKeysOverACardReachNothingBeneathInTheWindowAsHeadless) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    std::vector<nlohmann::json> stages[2];
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        testing_support::TempDir dir;
        Player player(window, dir);
        stages[window] = PlayOverCards(player);
    }
    ASSERT_EQ(stages[0].size(), stages[1].size());
    for (size_t i = 0; i < stages[0].size(); ++i)
        EXPECT_EQ(stages[1][i], stages[0][i]) << "stage " << i;
}

}  // namespace
