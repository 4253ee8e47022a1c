#include "apps/cargotown/driver.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "apps/cargotown/ads_commands.h"
#include "apps/cargotown/dump.h"
#include "apps/cargotown/targets.h"
#include "apps/cargotown/widget_paths.h"
#include "engine/engine.h"
#include "platform/local_analytics.h"

namespace driver {

namespace {
// The longest stretch one command runs; a longer run is a script's mistake, not a wait.
constexpr double kMaxCommandSeconds = 1e6;
}  // namespace

Driver::Driver(const Options& options) : options_(options), session_(options) {}

bool Driver::Fail(std::ostream& out, const std::string& message) {
    out << "error: " << message << "\n";
    return false;
}

int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!Execute(line, out) && options_.strict) {
            out.flush();
            return 2;
        }
        out.flush();
    }
    return 0;
}

void Driver::Wait(double seconds) {
    auto steps = static_cast<int64_t>(std::llround(seconds / session_.engine().stepLength));
    session_.Steps(steps);
}

void Driver::PressAt(engine::Vec3 pixel) {
    session_.engine().input.QueuePress(pixel.x, pixel.y);
}

std::optional<engine::Vec3> Driver::TargetPixel(const std::string& target, std::string& error) {
    engine::Engine& e = session_.engine();
    // A scene that has just loaded places its objects in their Start: aim after it.
    if (e.HasPendingStarts()) session_.Steps(1);
    return driver::TargetPixel(e, target, error);
}

bool Driver::Click(const std::string& name, std::ostream& out) {
    engine::Engine& e = session_.engine();
    if (e.HasPendingStarts()) session_.Steps(1);
    std::string error;
    engine::Button* button = PressableButton(e, name, error);
    if (!button) return Fail(out, error);
    PressAt(button->Rect().Center());
    session_.Steps(1);
    e.input.QueueRelease();
    session_.Steps(1);
    return true;
}

bool Driver::Execute(const std::string& rawLine, std::ostream& out) {
    std::string line = rawLine.substr(0, rawLine.find('#'));
    std::istringstream words(line);
    std::string command;
    if (!(words >> command)) return true;
    std::vector<std::string> args;
    for (std::string arg; words >> arg;) args.push_back(arg);
    engine::Engine& e = session_.engine();
    auto number = [&](size_t i, double& value) {
        return i < args.size() && ParseDriverNumber(args[i], value);
    };
    double a = 0, b = 0;
    try {
        if (command == "step") {
            double most = std::floor(kMaxCommandSeconds / session_.engine().stepLength);
            if (args.size() != 1 || !number(0, a) || a < 0 || a != std::floor(a) || a > most)
                return Fail(out, "step expects a whole number of steps from 0 to " +
                                     std::to_string(static_cast<int64_t>(most)));
            session_.Steps(static_cast<int64_t>(a));
        } else if (command == "wait") {
            if (args.size() != 1 || !number(0, a) || a < 0 || a > kMaxCommandSeconds)
                return Fail(out, "wait expects seconds from 0 to 1000000");
            Wait(a);
        } else if (command == "press" || command == "move") {
            if (args.size() != 2 || !number(0, a) || !number(1, b))
                return Fail(out, command + " expects X Y pixels");
            if (command == "press")
                e.input.QueuePress(static_cast<float>(a), static_cast<float>(b));
            else
                e.input.QueueMove(static_cast<float>(a), static_cast<float>(b));
        } else if (command == "release") {
            e.input.QueueRelease();
        } else if (command == "tap" || command == "hold") {
            bool hold = command == "hold";
            if (args.size() != (hold ? 2u : 1u) ||
                (hold && (!number(1, a) || a < 0 || a > kMaxCommandSeconds)))
                return Fail(out, hold ? "hold expects TARGET and seconds from 0 to 1000000"
                                      : "tap expects TARGET");
            std::string error;
            auto pixel = TargetPixel(args[0], error);
            if (!pixel) return Fail(out, error);
            PressAt(*pixel);
            session_.Steps(1);
            if (hold) Wait(a);
            e.input.QueueRelease();
            session_.Steps(1);
        } else if (command == "click") {
            if (args.size() != 1) return Fail(out, "click expects a button NAME");
            return Click(args[0], out);
        } else if (command == "clock") {
            if (args.size() != 1 || !number(0, a))
                return Fail(out, "clock expects +S or -S seconds");
            session_.ShiftClock(a);
        } else if (command == "screenshot") {
            if (args.size() != 1) return Fail(out, "screenshot expects a FILE");
            if (!screenshot_)
                return Fail(out, "screenshot needs a window: run the script without --headless");
            if (e.HasPendingStarts()) session_.Steps(1);
            if (!screenshot_(args[0])) return Fail(out, "cannot write the screenshot " + args[0]);
        } else if (command == "pause" || command == "resume") {
            e.ApplicationPause(command == "pause");
        } else if (command == "back") {
            e.input.QueueKey(engine::Input::kBack, true);
            session_.Steps(1);
            e.input.QueueKey(engine::Input::kBack, false);
            session_.Steps(1);
        } else if (command == "ads" || command == "network") {
            std::string error;
            bool ok = command == "ads" ? RunAdsCommand(session_, args, error)
                                       : RunNetworkCommand(session_, args, error);
            if (!ok) return Fail(out, error);
        } else if (command == "restart") {
            session_.Restart();
        } else if (command == "dump") {
            auto dump = DumpGame(e);
            dump["ads"] = DumpAds(session_.ads());
            out << dump.dump() << "\n";
        } else if (command == "events") {
            for (auto& event : session_.analytics().TakeReported())
                out << platform::EventJsonLine(event) << "\n";
        } else {
            return Fail(out, "unknown command \"" + command + "\" (see --help)");
        }
    } catch (const std::exception& ex) {
        return Fail(out, ex.what());
    }
    return true;
}

void PrintButtonKeys(std::ostream& out) {
    Options options;
    options.headless = true;
    options.dataDir = ":memory:";
    options.contentDir = CARGOTOWN_CONTENT_DIR;
    Driver game(options);
    std::ostringstream quiet;
    game.Execute("tap marker", quiet);
    game.Execute("step 2", quiet);
    out << "\nButton keys for `click KEY` (a key is a field path from its owner in `dump`):\n";
    for (const std::string& key : ButtonKeys(game.session().engine())) out << "  " << key << "\n";
}

}  // namespace driver
