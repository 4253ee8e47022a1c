// The game in a web page: WebGL2 drawing into the page's canvas, mouse and touch input, the
// save in the browser's own storage, sound through Web Audio from the first tap on.
#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/cargotown-web/web_save_files.h"
#include "apps/cargotown/dump.h"
#include "apps/cargotown/targets.h"
#include "audio/openal_output.h"
#include "audio/synth.h"
#include "engine/loop.h"
#include "game/game.h"
#include "game/progression/player_data.h"
#include "game/services/service_settings.h"
#include "game/ui/language.h"
#include "platform/app_install.h"
#include "platform/clock.h"
#include "platform/link_opener.h"
#include "platform/local_ad_provider.h"
#include "platform/local_analytics.h"
#include "platform/local_attribution.h"
#include "platform/locale.h"
#include "platform/reachability.h"
#include "platform/vibrator.h"
#include "platform/web_save_store.h"
#include "render/ad_card.h"
#include "render/font.h"
#include "render/renderer.h"
#include "render/window_input.h"

namespace {

// The page's side of vibration and installing: navigator.vibrate where the browser has it
// (phones; not iOS, not desktops), and the install prompt the page keeps from its
// beforeinstallprompt event until it is used.
EM_JS(int, PageCanVibrate, (), { return navigator.vibrate ? 1 : 0; });
EM_JS(void, PageVibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
EM_JS(int, PageInstallOffered, (), { return window.cargotownInstallPrompt ? 1 : 0; });
EM_JS(void, PageInstall, (), {
    var offer = window.cargotownInstallPrompt;
    window.cargotownInstallPrompt = null;
    if (offer) offer.prompt();
});

class WebVibrator : public platform::Vibrator {
  public:
    void Vibrate(int milliseconds) override { PageVibrate(milliseconds); }
};

class WebAppInstall : public platform::AppInstall {
  public:
    bool Offered() const override { return PageInstallOffered() != 0; }
    void Install() override { PageInstall(); }
};

// The page's own work of the last frames, in milliseconds: the update (the fixed steps the
// frame's time asked for) and the draw submission, for the benchmark. Bounded, so that a page
// nobody reads keeps a small list.
struct FrameWork {
    static constexpr size_t kKept = 2000;
    std::vector<std::array<double, 2>> ms;
    void Add(double update, double draw) {
        if (ms.size() < kKept) ms.push_back({update, draw});
    }
};

// The page's one game and the services it runs on.
struct WebGame {
    platform::WebSaveStore save;
    WebSaveFiles saveFiles{save};
    platform::LocalAnalytics analytics{""};
    platform::SystemClock clock;
    platform::FixedReachability reachability;
    platform::SystemLinkOpener links;
    std::unique_ptr<platform::LocalAdProvider> ads;
    platform::LocalAttribution attribution;
    WebVibrator vibrator;
    WebAppInstall install;
    FrameWork work;
    GLFWwindow* window = nullptr;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<render::WindowInput> input;
    std::unique_ptr<engine::Loop> loop;
    std::vector<audio::Clip> clips;              // made after the first frame
    std::unique_ptr<audio::OpenAlOutput> sound;  // opened by the first tap
    double last = 0;
    bool frozen = false;      // the game's time moves only by cargotown_steps (tests, screenshots)
    bool drawn = false;       // the first frame is on the page
    int framesDrawn = 0;      // since the start: a test waits for one after its last step
    double firstFrameMs = 0;  // when it was, from the page's start
    std::string startParts;   // how long each part of the start took, for the page's log
    double lastMark = 0;
    bool touching = false;
    std::string reply;  // the last text handed to the page
};

WebGame& App() {
    static WebGame app;
    return app;
}

// Browsers keep audio suspended until the player's first gesture: the sound output is opened
// inside the handler of the first tap, where the page may start it.
void StartSound() {
    WebGame& app = App();
    if (app.clips.empty()) app.clips = audio::SynthesiseClips();
    if (!app.sound) app.sound = std::make_unique<audio::OpenAlOutput>(app.clips);
}

// The page's own mouse and touch events drive the pointer (GLFW's touch emulation reports a
// press before it knows where). The first touch counts; taking its events keeps the browser
// from also sending mouse events for them.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* /*data*/) {
    WebGame& app = App();
    if (event->numTouches < 1) return EM_FALSE;
    const EmscriptenTouchPoint& touch = event->touches[0];
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !app.touching) {
        app.touching = true;
        app.input->Press(touch.targetX, touch.targetY);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE && app.touching) {
        app.input->Move(touch.targetX, touch.targetY);
    } else if ((type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) &&
               app.touching) {
        app.touching = false;
        app.input->Release();
        StartSound();
    }
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* /*data*/) {
    WebGame& app = App();
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0)
        app.input->Press(event->targetX, event->targetY);
    else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        app.input->Move(event->targetX, event->targetY);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) {
        app.input->Release();
        StartSound();
    }
    return EM_FALSE;
}

// The canvas's backing pixels, which the page keeps at its CSS size times the device pixel
// ratio, against that CSS size, in which the page's input arrives.
void FitScreen() {
    WebGame& app = App();
    int width = 1, height = 1;
    double cssWidth = 1, cssHeight = 1;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    app.input->UseScreen(width, height, cssWidth, cssHeight,
                         static_cast<float>(width / std::max(cssWidth, 1.0)));
}

// One frame; the time between frames also lets the quality lower itself when they run long.
void Frame() {
    WebGame& app = App();
    double started = emscripten_get_now();
    FitScreen();
    double now = started / 1000.0;
    engine::Engine& e = app.game->engine();
    if (!app.frozen) {
        app.loop->Advance(now - app.last);
        if (app.drawn && app.renderer->AddFrameTime(e, now - app.last))
            std::fprintf(stderr, "%s\n", e.log.Lines().back().c_str());
    }
    app.last = now;
    double updated = emscripten_get_now();
    // A frozen game is drawn for tests, exactly.
    app.renderer->SetContinuousPlay(!app.frozen);
    app.renderer->Draw(e, e.screenWidth, e.screenHeight, app.ads->Card());
    ++app.framesDrawn;
    if (app.sound) app.sound->Update(e);
    if (app.drawn) app.work.Add(updated - started, emscripten_get_now() - updated);
    // The clips are made once the game shows, in good time for the first tap that opens sound.
    if (app.drawn && app.clips.empty()) app.clips = audio::SynthesiseClips();
    if (!app.drawn) {
        app.drawn = true;
        app.firstFrameMs = emscripten_get_now();
        std::printf("start-up: first frame after %.0f ms (%s, first frame %.0f ms)\n",
                    app.firstFrameMs, app.startParts.c_str(), app.firstFrameMs - app.lastMark);
    }
}

// The game's state with the quality the drawing settled on, the safe area and the screen
// (pixels wide, high and per point) in use.
nlohmann::ordered_json DumpWithRender(engine::Engine& e) {
    nlohmann::ordered_json out = driver::DumpGame(e);
    out["render"] = {
        {"quality", render::DescribeQuality(App().renderer->quality())},
        {"safeArea", {e.safeArea.top, e.safeArea.right, e.safeArea.bottom, e.safeArea.left}},
        {"screen", {e.screenWidth, e.screenHeight, e.pixelRatio}}};
    return out;
}

}  // namespace

extern "C" {

// The game's state as the headless driver's `dump` prints it.
EMSCRIPTEN_KEEPALIVE const char* cargotown_dump() {
    WebGame& app = App();
    app.reply = app.game ? DumpWithRender(app.game->engine()).dump() : "null";
    return app.reply.c_str();
}

// The browser's back gesture: the back key of the game.
EMSCRIPTEN_KEEPALIVE void cargotown_back() {
    WebGame& app = App();
    if (app.input) app.input->Key(engine::Input::kBack, true);
    if (app.input) app.input->Key(engine::Input::kBack, false);
}

// The tab was hidden (1) or shown again (0): the game pauses and the sound holds, since a
// hidden page runs no frames that would.
EMSCRIPTEN_KEEPALIVE void cargotown_pause(int hidden) {
    WebGame& app = App();
    if (app.input) app.input->Pause(hidden != 0);
    if (app.sound) app.sound->Hold(hidden != 0);
}

// The page's work of each frame since the last call, in milliseconds, as a JSON list of
// [update, draw] pairs.
EMSCRIPTEN_KEEPALIVE const char* cargotown_frame_work() {
    WebGame& app = App();
    app.reply = nlohmann::json(app.work.ms).dump();
    app.work.ms.clear();
    return app.reply.c_str();
}

// Milliseconds from the page's start to the game's first frame (0 before it).
EMSCRIPTEN_KEEPALIVE double cargotown_first_frame() {
    return App().firstFrameMs;
}

// How many frames the page has drawn.
EMSCRIPTEN_KEEPALIVE int cargotown_frames_drawn() {
    return App().framesDrawn;
}

// Runs `steps` fixed steps at once, each with its frame, as the headless driver's `step`.
EMSCRIPTEN_KEEPALIVE void cargotown_steps(int steps) {
    WebGame& app = App();
    if (app.game) app.game->engine().RunSteps(steps);
}

// Switches the running game to a language (0 English, 1 German, 2 French) as the popup does,
// without saving it: for checks of the layout in every language.
EMSCRIPTEN_KEEPALIVE void cargotown_language(int language) {
    WebGame& app = App();
    if (app.game && language >= 0 && language < game::kLanguageCount)
        game::SwitchLanguage(app.game->engine(), static_cast<game::Language>(language));
}

// The page's safe area (notch, rounded corners) in canvas pixels from each edge.
EMSCRIPTEN_KEEPALIVE void cargotown_safe_area(double top, double right, double bottom,
                                              double left) {
    WebGame& app = App();
    if (app.game)
        app.game->engine().safeArea = {static_cast<float>(top), static_cast<float>(right),
                                       static_cast<float>(bottom), static_cast<float>(left)};
}

// Replaces the save with the text of an exported file and stops the game, so that the page
// starts again from it; why not, or "" when done. A refused file is told in the game too.
EMSCRIPTEN_KEEPALIVE const char* cargotown_import_save(const char* text) {
    WebGame& app = App();
    app.reply = app.saveFiles.ImportText(text);
    if (app.reply.empty()) {
        emscripten_cancel_main_loop();
    } else if (game::PlayerData* player = game::PlayerData::playerData) {
        player->saveNotice = "That file is not a save of this game";
        player->saveNoticeSecondsLeft = game::PlayerData::kSaveNoticeSeconds;
    }
    return app.reply.c_str();
}

// Another tab took the save over: this one stops saving and stands still.
EMSCRIPTEN_KEEPALIVE void cargotown_save_taken() {
    WebGame& app = App();
    app.save.StopSaving("Cargo Town is open in another tab: this tab no longer saves");
    if (game::PlayerData* player = game::PlayerData::playerData)
        player->saveProblem = app.save.Problem();
    emscripten_pause_main_loop();
}

// Where a target ("marker", "office", "factory:ID" or a button name) is, in canvas pixels.
EMSCRIPTEN_KEEPALIVE const char* cargotown_target(const char* name) {
    WebGame& app = App();
    std::string error;
    std::optional<engine::Vec3> pixel;
    if (app.game) pixel = driver::TargetPixel(app.game->engine(), name, error);
    app.reply =
        pixel ? "[" + std::to_string(pixel->x) + "," + std::to_string(pixel->y) + "]" : "null";
    return app.reply.c_str();
}
}

// Notes how long a part of the start took, since the last note (or the page's start).
void Mark(const char* part) {
    WebGame& app = App();
    double now = emscripten_get_now();
    char text[64];
    std::snprintf(text, sizeof text, "%s%s %.0f ms", app.startParts.empty() ? "" : ", ", part,
                  now - app.lastMark);
    app.startParts += text;
    app.lastMark = now;
}

// What the page passes (tests pin the game: "--seed N" and "--frozen").
struct PageOptions {
    std::optional<uint32_t> seed;
    bool frozen = false;
};

PageOptions ReadPageOptions(int argc, char** argv) {
    PageOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frozen") options.frozen = true;
        if (arg == "--seed" && i + 1 < argc)
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    }
    return options;
}

int main(int argc, char** argv) {
    PageOptions options = ReadPageOptions(argc, argv);
    Mark("loading");
    WebGame& app = App();
    for (const std::string& key : app.save.Unreadable())
        std::fprintf(stderr, "error: the saved value of '%s' cannot be read; it starts over\n",
                     key.c_str());
    if (!glfwInit()) return 1;
    // The window keeps the canvas at the size the page gave it.
    int width = 540, height = 960;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    app.window = glfwCreateWindow(width, height, "Cargo Town", nullptr, nullptr);
    if (!app.window) return 1;
    glfwMakeContextCurrent(app.window);
    try {
        app.renderer = std::make_unique<render::Renderer>(render::FontDir(), "/content");
        Mark("renderer");
        engine::EngineSettings settings = game::LoadSettings("/content");
        settings.seed = options.seed ? *options.seed : static_cast<uint32_t>(emscripten_get_now());
        game::ServiceSettings services = game::LoadServiceSettings("/content");
        services.ads.seed = settings.seed;
        // A frozen page's ads move only with the game, as in a headless run.
        if (options.frozen) services.ads.timers = false;
        app.ads = std::make_unique<platform::LocalAdProvider>(services.ads);
        // Nothing in the page asks for the reported events: none are kept.
        app.analytics.KeepReported(false);
        app.game = std::make_unique<game::Game>(
            settings, game::Platform{app.save, app.analytics, app.clock, app.reachability, *app.ads,
                                     app.attribution, services.deployment, app.links,
                                     platform::DeviceLanguage()});
        app.input = std::make_unique<render::WindowInput>(app.window, app.game->engine(), false);
        FitScreen();
        app.input->SetPressFilter([&app](float x, float y) {
            const engine::Engine& e = app.game->engine();
            return render::RouteAdPress(*app.ads, x, y, e);
        });
        app.game->engine().Provide<platform::SaveFiles>(&app.saveFiles);
        // Without a vibrator (iOS, most desktops) the settings have no Vibration row.
        if (PageCanVibrate()) app.game->engine().Provide<platform::Vibrator>(&app.vibrator);
        app.game->engine().Provide<platform::AppInstall>(&app.install);
        app.loop = std::make_unique<engine::Loop>(app.game->engine());
        // From the first frame on, which a test's steps may run before the first draw.
        app.renderer->Follow(app.game->engine());
        app.game->Start();
        Mark("game");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    app.last = emscripten_get_now() / 1000.0;
    app.frozen = options.frozen;
    EM_ASM({
        if (Module.onGameReady) Module.onGameReady();
    });
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
