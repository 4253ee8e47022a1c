/*
 * Plays script commands into a session as queued input and fixed simulation steps. Run feeds lines
 * to Execute, which parses each one and hands the result to the private Run; a refusal prints one
 * error line and returns false. Targets and buttons are resolved to screen pixels first, so taps
 * and clicks travel the same press-and-release path as a bare press. The commands press, move and
 * release only queue input, so a script has to step afterwards for the game to act on it.
 */
#include "apps/cargotown/driver.h"

#include <istream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "apps/cargotown/ads_commands.h"
#include "apps/cargotown/command_reader.h"
#include "apps/cargotown/data_paths.h"
#include "apps/cargotown/dump.h"
#include "apps/cargotown/targets.h"
#include "apps/cargotown/widget_paths.h"
#include "engine/build_paths.h"
#include "engine/engine.h"
#include "platform/local_analytics.h"

namespace driver {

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
        // A refused line ends the script only with --strict; otherwise the next line runs and the
        // final status stays 0.
        if (!Execute(line, out) && options_.strict) {
            out.flush();
            return 2;
        }
        out.flush();
    }
    return 0;
}

void Driver::PressAt(engine::Vec3 pixel) {
    session_.engine().input.QueuePress(pixel.x, pixel.y);
}

std::optional<engine::Vec3> Driver::TargetPixel(const std::string& target, std::string& error) {
    engine::Engine& e = session_.engine();
    // A scene that has just loaded places its objects in their Start: aim after it.
    if (e.HasPendingStarts()) session_.Steps(1);
    // The member of the same name hides the free function here, hence the qualifier.
    return driver::TargetPixel(e, target, error);
}

namespace {

// The commands a player's finger or keys give, which an ad on screen keeps from the game.
bool ReachesTheGame(Verb verb) {
    switch (verb) {
        case Verb::kPress:
        case Verb::kMove:
        case Verb::kRelease:
        case Verb::kTap:
        case Verb::kHold:
        case Verb::kClick:
        case Verb::kBack:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool Driver::Click(const std::string& name, std::ostream& out) {
    engine::Engine& e = session_.engine();
    if (e.HasPendingStarts()) session_.Steps(1);
    std::string error;
    engine::Button* button = PressableButton(e, name, error);
    if (!button) return Fail(out, error);
    // One step runs between the press and the release and one after it, so the two fall in
    // different steps and both are over when the next command starts.
    PressAt(button->Rect().Center());
    session_.Steps(1);
    e.input.QueueRelease();
    session_.Steps(1);
    return true;
}

bool Driver::Execute(const std::string& line, std::ostream& out) {
    engine::Engine& e = session_.engine();
    auto parsed = ParseCommand(line, e.stepLength);
    if (auto* refused = std::get_if<CommandError>(&parsed)) return Fail(out, refused->message);
    const Command& command = std::get<Command>(parsed);
    // Exceptions from a command become ordinary refusals, so a script without --strict carries on.
    // Handlers are tried in order, which is why the one that rethrows a broken invariant stands
    // first.
    try {
        return Run(command, out);
    } catch (const game::InvariantBroken&) {
        throw;  // the game is in a state it must never reach: the run stops
    } catch (const std::exception& ex) {
        return Fail(out, ex.what());
    }
}

bool Driver::Run(const Command& command, std::ostream& out) {
    engine::Engine& e = session_.engine();
    // This comes before the command is carried out, so a refused press queues nothing and a
    // refused tap runs no step. Stepping, `where` and `ads` still work while input is blocked.
    if (e.input.Blocked() && ReachesTheGame(command.verb))
        return Fail(out, "an ad is on screen: only the ads commands reach it");
    switch (command.verb) {
        case Verb::kNone:
            return true;
        case Verb::kStep:
        case Verb::kWait:
            session_.Steps(command.steps);
            return true;
        case Verb::kPress:
            e.input.QueuePress(command.x, command.y);
            return true;
        case Verb::kMove:
            e.input.QueueMove(command.x, command.y);
            return true;
        case Verb::kRelease:
            e.input.QueueRelease();
            return true;
        case Verb::kTap:
        case Verb::kHold: {
            std::string error;
            auto pixel = TargetPixel(command.name, error);
            if (!pixel) return Fail(out, error);
            // A tap keeps the pointer down for one step. A hold adds its own steps to that: one
            // second at 0.02 s per step is 50 steps, so the pointer is down for 51 and 52 run in
            // all.
            PressAt(*pixel);
            session_.Steps(1);
            if (command.verb == Verb::kHold) session_.Steps(command.steps);
            e.input.QueueRelease();
            session_.Steps(1);
            return true;
        }
        case Verb::kClick:
            return Click(command.name, out);
        case Verb::kWhere: {
            std::string error;
            // Looking up the target may itself run one step, when objects are still waiting for
            // their Start.
            auto pixel = TargetPixel(command.name, error);
            if (!pixel) return Fail(out, error);
            out << pixel->x << " " << pixel->y << "\n";
            return true;
        }
        case Verb::kClock:
            session_.ShiftClock(command.seconds);
            return true;
        case Verb::kScreenshot:
            if (!screenshot_)
                return Fail(out, "screenshot needs a window: run the script without --headless");
            if (e.HasPendingStarts()) session_.Steps(1);
            if (!screenshot_(command.name))
                return Fail(out, "cannot write the screenshot " + command.name);
            return true;
        case Verb::kPause:
        case Verb::kResume:
            e.ApplicationPause(command.verb == Verb::kPause);
            return true;
        case Verb::kBack:
            e.input.QueueKey(engine::Input::kBack, true);
            session_.Steps(1);
            e.input.QueueKey(engine::Input::kBack, false);
            session_.Steps(1);
            return true;
        case Verb::kAds: {
            std::string error;
            if (!RunAdsCommand(session_, command, error)) return Fail(out, error);
            return true;
        }
        case Verb::kNetwork:
            session_.reachability().Set(command.networkOn);
            return true;
        case Verb::kRestart:
            session_.Restart();
            return true;
        case Verb::kDump: {
            auto dump = DumpGame(e);
            // The ads section is added here because DumpGame is given the engine alone, while the
            // ads come from the session.
            dump["ads"] = DumpAds(session_.ads());
            out << dump.dump() << "\n";
            return true;
        }
        case Verb::kEvents:
            for (auto& event : session_.analytics().TakeReported())
                out << platform::EventJsonLine(event) << "\n";
            return true;
    }
    return true;
}

void PrintButtonKeys(std::ostream& out) {
    Options options;
    options.headless = true;
    options.dataDir = ":memory:";
    options.contentDir = DefaultContentDir();
    Driver game(options);
    // Replies and errors of the two setup commands go to this stream and are dropped, so `out`
    // receives only the key list.
    std::ostringstream quiet;
    game.Execute("tap marker", quiet);
    game.Execute("step 2", quiet);
    out << "\nButton keys for `click KEY` (a key is a field path from its owner in `dump`):\n";
    for (const std::string& key : ButtonKeys(game.session().engine())) out << "  " << key << "\n";
}

}  // namespace driver
