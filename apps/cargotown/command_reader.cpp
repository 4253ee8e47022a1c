/*
 * Turns one line of a driver script into a checked Command or a refusal with its message.
 * ParseCommand cuts the comment, splits the words and finds the verb in a table; WithArguments
 * then checks the argument count and values for that verb. Times become whole steps at the
 * caller's step length, so the caller receives counts already within the limits. Nothing here
 * touches the game: whether a target or button exists is left to the run.
 */
#include "apps/cargotown/command_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

namespace driver {

namespace {

using Result = std::variant<Command, CommandError>;

struct VerbName {
    const char* name;
    Verb verb;
};

// The spellings accepted in scripts; matching is exact, including case. kNone has no row, since
// blank lines never reach the table.
constexpr VerbName kVerbs[] = {
    {"step", Verb::kStep},       {"wait", Verb::kWait},
    {"press", Verb::kPress},     {"move", Verb::kMove},
    {"release", Verb::kRelease}, {"tap", Verb::kTap},
    {"hold", Verb::kHold},       {"click", Verb::kClick},
    {"clock", Verb::kClock},     {"screenshot", Verb::kScreenshot},
    {"pause", Verb::kPause},     {"resume", Verb::kResume},
    {"back", Verb::kBack},       {"ads", Verb::kAds},
    {"network", Verb::kNetwork}, {"restart", Verb::kRestart},
    {"dump", Verb::kDump},       {"events", Verb::kEvents},
    {"where", Verb::kWhere},
};

struct AdsName {
    const char* name;
    AdsAction action;
};

constexpr AdsName kAdsActions[] = {
    {"ready", AdsAction::kReady},       {"unready", AdsAction::kUnready},
    {"fill", AdsAction::kFill},         {"fail", AdsAction::kFail},
    {"failshow", AdsAction::kFailShow}, {"reward", AdsAction::kReward},
    {"click", AdsAction::kClick},       {"close", AdsAction::kClose},
};

// A finite number, the whole text.
bool ParseDriverNumber(const std::string& text, double& out) {
    // On an empty text strtod would leave `end` on the terminating zero and pass for a parsed 0,
    // so it is refused first.
    if (text.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // A leftover character refuses the text, so `12px` fails, and so do `nan`, `inf` and an
    // overflow such as `1e999`. `out` is left untouched on refusal.
    if (*end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

CommandError Refuse(const std::string& message) {
    return {message};
}

// The most steps one command may run at this step length.
int64_t MostSteps(double stepLength) {
    double most = std::floor(kMaxCommandSeconds / stepLength);
    // The comparison is made in double before the cast, so a tiny step length cannot overflow the
    // integer. With steps of 0.25 s the limit is 4000000; with 0.001 s the quotient is a thousand
    // million and the cap of 50000000 applies.
    return most < static_cast<double>(kMaxCommandSteps) ? static_cast<int64_t>(most)
                                                        : kMaxCommandSteps;
}

// Seconds from 0 to the bound, as a step count within MostSteps.
bool Duration(const std::string& text, double stepLength, int64_t& steps) {
    double seconds = 0;
    if (!ParseDriverNumber(text, seconds) || seconds < 0 || seconds > kMaxCommandSeconds)
        return false;
    // Rounds to the nearest step: at 0.25 s per step, 0.6 s is 2.4 and runs 2 steps, and 0.1 s
    // runs none.
    double count = std::round(seconds / stepLength);
    double most = static_cast<double>(MostSteps(stepLength));
    // A step length read as a float (0.02 is 0.0199999996) makes the longest wait one step
    // more than the bound: that step is dropped, not the wait refused.
    if (!(count <= most + 1)) return false;
    steps = static_cast<int64_t>(std::min(count, most));
    return true;
}

// The longest wait at this step length, as the refusal says it.
std::string MostSeconds(double stepLength) {
    // A wait passes while it rounds to at most one step over MostSteps, which puts the edge at 1.5
    // steps above it. At 0.001 s per step that is 50000.0015, and the nine digits set below are
    // enough to show it.
    double most = std::min(kMaxCommandSeconds,
                           (static_cast<double>(MostSteps(stepLength)) + 1.5) * stepLength);
    std::ostringstream text;
    text.precision(9);
    text << most;
    return text.str();
}

// The bound applies to the magnitude, so negative pixels are accepted.
bool Pixel(const std::string& text, float& out) {
    double value = 0;
    if (!ParseDriverNumber(text, value) || std::fabs(value) > kMaxPointerPixels) return false;
    out = static_cast<float>(value);
    return true;
}

// A factory's id must be one; any other word may be a button's key, looked up when run.
bool KnownTarget(const std::string& target) {
    // `factory:3` must carry a valid ID, while `factory:3/x` has a slash and passes as a button's
    // key. The result tests whether an ID was read, not its value, so 0 is accepted.
    bool factory = target.rfind("factory:", 0) == 0 && target.find('/') == std::string::npos;
    return !factory || ParseFactoryId(target.substr(8));
}

std::string NameOf(Verb verb) {
    for (const VerbName& v : kVerbs)
        if (v.verb == verb) return v.name;
    return "";
}

Result Ads(const std::vector<std::string>& args, Command command) {
    const std::string usage =
        "ads expects ready, unready, fill RATE, reward, click, close, fail or failshow";
    if (args.empty()) return Refuse(usage);
    for (const AdsName& a : kAdsActions) {
        if (args[0] != a.name) continue;
        command.ads = a.action;
        // Only `fill` takes a second word; the count is checked before args[1] is read.
        if (args.size() != (a.action == AdsAction::kFill ? 2u : 1u)) return Refuse(usage);
        if (a.action == AdsAction::kFill && (!ParseDriverNumber(args[1], command.fillRate) ||
                                             command.fillRate < 0 || command.fillRate > 1))
            return Refuse("ads fill expects a rate from 0 to 1");
        return command;
    }
    return Refuse(usage);
}

Result WithArguments(Command command, const std::vector<std::string>& args, double stepLength) {
    auto count = [&](size_t n) { return args.size() == n; };
    switch (command.verb) {
        case Verb::kStep: {
            int64_t most = MostSteps(stepLength);
            double n = 0;
            // The number is read as a double, so `1e3` is 1000 steps. The order matters: the count
            // guards args[0], and the bound keeps the cast below in range.
            if (!count(1) || !ParseDriverNumber(args[0], n) || n < 0 || n != std::floor(n) ||
                n > static_cast<double>(most))
                return Refuse("step expects a whole number of steps from 0 to " +
                              std::to_string(most));
            command.steps = static_cast<int64_t>(n);
            return command;
        }
        case Verb::kWait:
            if (!count(1) || !Duration(args[0], stepLength, command.steps))
                return Refuse("wait expects seconds from 0 to " + MostSeconds(stepLength));
            return command;
        case Verb::kPress:
        case Verb::kMove:
            if (!count(2) || !Pixel(args[0], command.x) || !Pixel(args[1], command.y))
                return Refuse(std::string(command.verb == Verb::kPress ? "press" : "move") +
                              " expects X Y pixels");
            return command;
        case Verb::kTap:
            if (!count(1)) return Refuse("tap expects TARGET");
            break;
        case Verb::kWhere:
            if (!count(1)) return Refuse("where expects TARGET");
            break;
        case Verb::kHold:
            if (!count(2) || !Duration(args[1], stepLength, command.steps))
                return Refuse("hold expects TARGET and seconds from 0 to " +
                              MostSeconds(stepLength));
            break;
        case Verb::kClick:
            if (!count(1)) return Refuse("click expects a button NAME");
            command.name = args[0];
            return command;
        case Verb::kClock:
            if (!count(1) || !ParseDriverNumber(args[0], command.seconds))
                return Refuse("clock expects +S or -S seconds");
            return command;
        case Verb::kScreenshot:
            if (!count(1)) return Refuse("screenshot expects a FILE");
            command.name = args[0];
            return command;
        case Verb::kAds:
            return Ads(args, command);
        case Verb::kNetwork:
            if (!count(1) || (args[0] != "on" && args[0] != "off"))
                return Refuse("network expects on or off");
            command.networkOn = args[0] == "on";
            return command;
        default:
            // The rest take no arguments: words after them are a mistake, not a comment.
            if (!count(0)) return Refuse(NameOf(command.verb) + " takes no arguments");
            return command;
    }
    // tap, hold and where: the target's form is checked here, whether it is on screen when run.
    command.name = args[0];
    if (!KnownTarget(command.name))
        return Refuse("unknown target \"" + command.name +
                      "\" (marker, office, factory:ID, balloon, coin, or a button's key)");
    return command;
}

}  // namespace

std::optional<int32_t> ParseFactoryId(const std::string& text) {
    double id = 0;
    // The range is checked before the cast because converting an out-of-range double is undefined.
    // `3.0` gives 3, `3.5` gives nothing.
    if (!ParseDriverNumber(text, id) || id != std::floor(id) ||
        id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(id);
}

std::variant<Command, CommandError> ParseCommand(const std::string& line, double stepLength) {
    // The first `#` ends the command wherever it stands, even inside a word, so no name or file
    // can contain one. Words split on whitespace, so names cannot hold spaces either.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string verb;
    if (!(words >> verb)) return Command{};
    std::vector<std::string> args;
    for (std::string arg; words >> arg;) args.push_back(arg);
    for (const VerbName& v : kVerbs) {
        if (verb != v.name) continue;
        Command command;
        command.verb = v.verb;
        return WithArguments(command, args, stepLength);
    }
    return Refuse("unknown command \"" + verb + "\" (see --help)");
}

}  // namespace driver
