#include "apps/cargotown/driver.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "apps/cargotown/dump.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/production/shop.h"
#include "game/progression/main_controller.h"
#include "game/world/world_controller.h"
#include "platform/local_analytics.h"

namespace driver {

namespace {
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

template <class T>
T* FindFirst(engine::Node& node) {
    if (node.destroyed()) return nullptr;
    if (auto* own = node.GetComponent<T>()) return own;
    for (auto& child : node.children())
        if (T* found = FindFirst<T>(*child)) return found;
    return nullptr;
}

void FindButtons(engine::Node& node, const std::string& name, std::vector<engine::Button*>& out) {
    if (node.destroyed()) return;
    if (node.name == name)
        if (auto* button = node.GetComponent<engine::Button>()) out.push_back(button);
    for (auto& child : node.children()) FindButtons(*child, name, out);
}

game::Factory* FactoryById(int id) {
    if (!game::GameData::gameData) return nullptr;
    for (game::Factory* f : game::GameData::gameData->factories)
        if (f && f->factoryID == id) return f;
    return nullptr;
}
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
    engine::Camera* camera = e.MainCamera();
    if (!camera) {
        error = "the scene has no camera";
        return std::nullopt;
    }
    engine::Node* node = nullptr;
    if (target == "marker") {
        auto* world = FindFirst<game::WorldController>(e.scenes.SceneRoot());
        if (!world) {
            error = "no entry marker: the scene is " + e.scenes.SceneName();
            return std::nullopt;
        }
        node = world->newFactoryBtn;
    } else if (target == "office") {
        auto* controller = FindFirst<game::MainController>(e.scenes.SceneRoot());
        if (!controller || !controller->shop) {
            error = "no office: the scene is " + e.scenes.SceneName();
            return std::nullopt;
        }
        node = &controller->shop->node();
    } else if (target.rfind("factory:", 0) == 0) {
        double id = 0;
        game::Factory* factory = nullptr;
        if (ParseNumber(target.substr(8), id)) factory = FactoryById(static_cast<int>(id));
        if (!factory || e.scenes.SceneName() != "FactoryScene") {
            error = "no factory \"" + target.substr(8) + "\" in this location";
            return std::nullopt;
        }
        node = &factory->node();
    } else if (target == "balloon" || target == "coin") {
        error = "there is no " + target + " in the game yet";
        return std::nullopt;
    } else {
        error = "unknown target \"" + target + "\" (marker, office, factory:ID)";
        return std::nullopt;
    }
    auto pixel = camera->WorldToScreenPoint(node->WorldPosition());
    if (!pixel || pixel->x < 0 || pixel->y < 0 || pixel->x > e.screenWidth ||
        pixel->y > e.screenHeight) {
        error = target + " is not on the screen";
        return std::nullopt;
    }
    return engine::Vec3{pixel->x, pixel->y, 0};
}

bool Driver::Click(const std::string& name, std::ostream& out) {
    engine::Engine& e = session_.engine();
    if (e.HasPendingStarts()) session_.Steps(1);
    engine::Node* root = &e.scenes.SceneRoot();
    std::string buttonName = name;
    if (name.rfind("factory:", 0) == 0) {
        size_t slash = name.find('/');
        double id = 0;
        game::Factory* factory = nullptr;
        if (slash != std::string::npos && ParseNumber(name.substr(8, slash - 8), id))
            factory = FactoryById(static_cast<int>(id));
        if (!factory) return Fail(out, "no factory button \"" + name + "\"");
        root = &factory->node();
        buttonName = name.substr(slash + 1);
    }
    std::vector<engine::Button*> found;
    FindButtons(*root, buttonName, found);
    if (root == &e.scenes.SceneRoot()) FindButtons(e.scenes.PersistentRoot(), buttonName, found);
    if (found.empty()) return Fail(out, "no button \"" + name + "\"");
    if (found.size() > 1) return Fail(out, "more than one button \"" + name + "\"");
    engine::Button* button = found.front();
    if (!button->node().ActiveInHierarchy()) return Fail(out, "button \"" + name + "\" is hidden");
    if (!button->interactable) return Fail(out, "button \"" + name + "\" is not interactable");
    engine::Vec3 center = button->Rect().Center();
    engine::Widget* top = e.ui.TopmostAt(center);
    if (top != button)
        return Fail(out, "button \"" + name + "\" is covered by \"" +
                             (top ? top->node().name : "?") + "\"");
    PressAt(center);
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
        return i < args.size() && ParseNumber(args[i], value);
    };
    double a = 0, b = 0;
    try {
        if (command == "step") {
            if (args.size() != 1 || !number(0, a) || a < 0 || a != std::floor(a))
                return Fail(out, "step expects a whole number of steps");
            session_.Steps(static_cast<int64_t>(a));
        } else if (command == "wait") {
            if (args.size() != 1 || !number(0, a) || a < 0)
                return Fail(out, "wait expects seconds >= 0");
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
            if (args.size() != (hold ? 2u : 1u) || (hold && (!number(1, a) || a < 0)))
                return Fail(out, hold ? "hold expects TARGET SECONDS" : "tap expects TARGET");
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
        } else if (command == "restart") {
            session_.Restart();
        } else if (command == "dump") {
            out << DumpGame(e).dump() << "\n";
        } else if (command == "events") {
            for (auto& event : session_.analytics().TakeReported())
                out << platform::EventToJson(event).dump() << "\n";
        } else {
            return Fail(out, "unknown command \"" + command + "\" (see --help)");
        }
    } catch (const std::exception& ex) {
        return Fail(out, ex.what());
    }
    return true;
}

}  // namespace driver
