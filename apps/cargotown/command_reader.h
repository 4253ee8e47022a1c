#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace driver {

// What a script line asks the driver to do.
enum class Verb {
    kNone,  // a blank or comment line
    kStep,
    kWait,
    kPress,
    kMove,
    kRelease,
    kTap,
    kHold,
    kWhere,
    kClick,
    kClock,
    kScreenshot,
    kPause,
    kResume,
    kBack,
    kAds,
    kNetwork,
    kRestart,
    kDump,
    kEvents,
};

// The local ad provider's actions behind `ads …`.
enum class AdsAction { kReady, kUnready, kFill, kFail, kFailShow, kReward, kClick, kClose };

// One script line, read and checked: every count and duration is one the driver can run.
struct Command {
    Verb verb = Verb::kNone;
    int64_t steps = 0;   // step N, wait S and hold's S, as fixed steps
    float x = 0, y = 0;  // press and move, in screen pixels
    double seconds = 0;  // clock's shift
    std::string name;    // tap's, hold's and where's target, click's button, screenshot's file
    AdsAction ads = AdsAction::kReady;
    double fillRate = 0;     // ads fill RATE
    bool networkOn = false;  // network on|off
};

// Why a line was refused, printed after "error: ".
struct CommandError {
    std::string message;
};

// The longest stretch one command may run, in simulated seconds; a longer one is a script's
// mistake, not a wait.
inline constexpr double kMaxCommandSeconds = 1e6;
// The most fixed steps one command may run, whatever the step length.
inline constexpr int64_t kMaxCommandSteps = 50'000'000;
// How far from the screen's corner a pointer may be placed, in pixels.
inline constexpr double kMaxPointerPixels = 1e6;

// Reads one script line ("#" starts a comment) for a loop of `stepLength` seconds per step.
std::variant<Command, CommandError> ParseCommand(const std::string& line, double stepLength);

// A factory ID written as text ("3"): a whole number within 32 bits, or nothing.
std::optional<int32_t> ParseFactoryId(const std::string& text);

}  // namespace driver
