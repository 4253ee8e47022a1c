#include "apps/cargotown/window_app.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "apps/cargotown/data_paths.h"
#include "apps/cargotown/driver.h"
#include "apps/cargotown/session.h"
#include "audio/openal_output.h"
#include "engine/engine.h"
#include "engine/loop.h"
#include "game/content_check.h"
#include "game/game.h"
#include "game/services/service_settings.h"
#include "render/ad_card.h"
#include "render/font.h"
#include "render/renderer.h"
#include "render/screenshot.h"
#include "render/window_input.h"

namespace driver {

namespace {

using Clock = std::chrono::steady_clock;

void OnGlfwError(int code, const char* description) {
    std::fprintf(stderr, "error: window (%d): %s\n", code, description);
}

// Frame timing for --stats, leaving out the first frames (loading, first model reads).
struct FrameStats {
    static constexpr int kWarmup = 30;
    int frames = 0, drawCalls = 0;
    double work = 0, total = 0;
    void Add(int frame, double workSeconds, double totalSeconds, double gameSeconds, int calls) {
        if (frame < kWarmup) return;
        ++frames;
        game += gameSeconds;
        work += workSeconds;
        total += totalSeconds;
        drawCalls = calls;
    }
    void Print(const render::RenderQuality& quality) const {
        if (frames == 0) return;
        std::printf(
            "frames: %d, frames a second: %.1f, update and draw: %.2f ms a frame, game work: "
            "%.3f ms a frame, world draw calls a frame: %d, cores: %u, render quality: %s\n",
            frames, frames / total, work * 1000 / frames, game * 1000 / frames, drawCalls,
            std::thread::hardware_concurrency(), render::DescribeQuality(quality).c_str());
    }
    double game = 0;  // the fixed steps and frame updates alone, without drawing
};

// The interface's fonts: the installed game's own, else those this build cut.
std::string FontDir() {
    std::string installed = InstalledDataDir();
    return installed.empty() ? render::FontDir() : installed + "/fonts";
}

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Start-up split into its parts, from the process's start to the first frame on the screen,
// printed once with --timings.
class Timings {
  public:
    Timings(Clock::time_point started, bool print) : started_(started), print_(print) {}
    void Mark(const char* part) {
        double now = Milliseconds(started_);
        parts_ += std::string(parts_.empty() ? "" : ", ") + part + " " +
                  std::to_string(static_cast<int>(std::lround(now - lastMark_))) + " ms";
        lastMark_ = now;
    }
    void FirstFrame() {
        if (!print_ || done_) return;
        done_ = true;
        Mark("first frame");
        std::printf("start-up: first frame after %.0f ms (%s)\n", Milliseconds(started_),
                    parts_.c_str());
        std::fflush(stdout);
    }

  private:
    Clock::time_point started_;
    bool print_;
    bool done_ = false;
    double lastMark_ = 0;
    std::string parts_;
};

// The sound output, opened once the first frame is on the screen so that the window shows
// sooner; its clips are synthesised meanwhile on another thread.
class LateSound {
  public:
    LateSound() : clips_(std::async(std::launch::async, audio::SynthesiseClips)) {}
    void Open() {
        if (!output_) output_ = std::make_unique<audio::OpenAlOutput>(clips_.get());
    }
    void Update(engine::Engine& e) {
        if (output_) output_->Update(e);
    }

  private:
    std::future<std::vector<audio::Clip>> clips_;
    std::unique_ptr<audio::OpenAlOutput> output_;
};

// An ad's card on the screen takes the window's presses over it, as a phone's would.
void RouteAdPresses(render::WindowInput& input, Session& session) {
    input.SetPressFilter([&session](float x, float y) {
        const engine::Engine& e = session.engine();
        return render::RouteAdPress(session.ads(), x, y, e);
    });
}

// The window's own presses, moves, releases and keys during a script, taken before each of its
// steps: a test can press the real window (under Xvfb) between the script's lines, and the
// presses go the way play sends them, over an ad's card to the card.
class ScriptWindowInput {
  public:
    ScriptWindowInput(GLFWwindow* window, Session& session) : window_(window), session_(session) {
        session.SetBeforeStep([this] { Poll(); });
    }
    ~ScriptWindowInput() { session_.SetBeforeStep({}); }

  private:
    void Poll() {
        // A restart makes another engine: the window's events go to it from then on.
        if (!input_ || engine_ != &session_.engine()) {
            engine_ = &session_.engine();
            input_ = std::make_unique<render::WindowInput>(window_, *engine_);
            input_->UpdateScale();
            RouteAdPresses(*input_, session_);
        }
        glfwPollEvents();
    }
    GLFWwindow* window_;
    Session& session_;
    engine::Engine* engine_ = nullptr;
    std::unique_ptr<render::WindowInput> input_;
};

}  // namespace

// Plays in real time until the window closes (or for --frames frames), with sound. The time
// between frames drives the quality, which lowers itself when frames run long.
int PlayFrames(Session& session, const Options& options, GLFWwindow* window,
               render::Renderer& renderer, LateSound& sound, Timings& timings) {
    render::WindowInput input(window, session.engine());
    RouteAdPresses(input, session);
    engine::Loop loop(session.engine());
    int status = 0;
    double last = glfwGetTime();
    FrameStats stats;
    renderer.SetContinuousPlay(true);
    for (int frame = 0;
         !glfwWindowShouldClose(window) && (options.frames == 0 || frame < options.frames);
         ++frame) {
        double start = glfwGetTime();
        glfwPollEvents();
        input.UpdateScale();
        engine::Engine& e = session.engine();
        double now = glfwGetTime();
        loop.Advance(now - last);
        if (frame > 0 && renderer.AddFrameTime(e, now - last))
            std::fprintf(stderr, "%s\n", e.log.Lines().back().c_str());
        session.CheckInvariants();
        last = now;
        double gameDone = glfwGetTime();
        sound.Update(e);
        renderer.Draw(e, e.screenWidth, e.screenHeight, session.ads().Card());
        bool lastFrame = options.frames != 0 && frame + 1 == options.frames;
        if (lastFrame && !options.screenshot.empty() &&
            !render::SaveScreenshot(options.screenshot, e.screenWidth, e.screenHeight)) {
            std::fprintf(stderr, "error: cannot write the screenshot %s\n",
                         options.screenshot.c_str());
            status = 1;
        }
        if (options.stats) glFinish();  // so that the frame's drawing is counted in it
        double work = glfwGetTime() - start;
        glfwSwapBuffers(window);
        if (frame == 0) {
            timings.FirstFrame();
            sound.Open();
        }
        stats.Add(frame, work, glfwGetTime() - start, gameDone - now, renderer.worldDrawCalls());
    }
    if (options.stats) stats.Print(renderer.quality());
    return status;
}

// Plays a driver script in the window: the clock is the script's, and `screenshot` draws.
// With --frames the game then plays on in real time, so that what the script did is heard.
int RunScript(const Options& options, GLFWwindow* window, render::Renderer& renderer,
              Timings& timings) {
    std::ifstream script(options.script);
    if (!script) {
        std::fprintf(stderr, "error: cannot read the script %s\n", options.script.c_str());
        return 1;
    }
    Options sized = options;
    sized.headless = true;  // the script's own clock, as in a headless run
    glfwGetFramebufferSize(window, &sized.screenWidth, &sized.screenHeight);
    float scaleX = 1, scaleY = 1;
    glfwGetWindowContentScale(window, &scaleX, &scaleY);
    int windowWidth = 1, windowHeight = 1;
    glfwGetWindowSize(window, &windowWidth, &windowHeight);
    sized.pixelRatio =
        std::max(scaleX, static_cast<float>(sized.screenWidth) / std::max(windowWidth, 1));
    Driver game(sized);
    // A screenshot shows what the steps before it did, however few pictures came before.
    renderer.Follow(game.session().engine());
    game.SetScreenshot([&](const std::string& file) {
        engine::Engine& e = game.session().engine();
        renderer.Draw(e, e.screenWidth, e.screenHeight, game.session().ads().Card());
        bool saved = render::SaveScreenshot(file, e.screenWidth, e.screenHeight);
        glfwSwapBuffers(window);
        timings.FirstFrame();
        return saved;
    });
    LateSound sound;
    sound.Open();  // the script's sounds are heard as it plays
    int status = 0;
    {
        ScriptWindowInput input(window, game.session());
        status = game.Run(script, std::cout);
    }
    if (status != 0 || options.frames == 0) return status;
    return PlayFrames(game.session(), options, window, renderer, sound, timings);
}

// Every file a start reads, checked as the game's start checks them (the drawing's settings
// are checked before this): bad content ends the run naming the file before a window opens.
void CheckContentFolder(const std::string& contentDir) {
    game::LoadServiceSettings(contentDir);
    engine::Engine e(game::LoadSettings(contentDir));
    game::RegisterGameComponents(e.registry);
    game::CheckContent(e.resources);
}

// The game starts on another thread while the window and the renderer are made, once the
// content has passed its check; the screen's size is corrected from the window at the first
// frame.
std::future<std::unique_ptr<Session>> StartSession(const Options& options,
                                                   std::shared_future<void> checked) {
    return std::async(std::launch::async, [options, checked] {
        checked.get();
        Options sized = options;
        sized.screenWidth = options.windowWidth;
        sized.screenHeight = options.windowHeight;
        return std::make_unique<Session>(sized);
    });
}

int RunWindow(const Options& options, std::chrono::steady_clock::time_point started) {
    Timings timings(started, options.timings);
    std::optional<LateSound> sound;
    std::shared_future<void> checked =
        std::async(std::launch::async, CheckContentFolder, options.contentDir).share();
    std::future<std::unique_ptr<Session>> session;
    if (options.script.empty()) {
        sound.emplace();
        session = StartSession(options, checked);
    }
    glfwSetErrorCallback(OnGlfwError);
    bool display = glfwInit();
    // Bad content is told first, with or without a display, and no window opens for it.
    try {
        checked.get();
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "error: %s\n", ex.what());
        if (display) glfwTerminate();
        return 1;
    }
    if (!display) {
        std::fprintf(stderr, "error: no display to open a window on; try --headless\n");
        return 1;
    }
    timings.Mark("display");
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // On a high-density screen the window keeps its size to the eye, in more pixels.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* window =
        glfwCreateWindow(options.windowWidth, options.windowHeight, "Cargo Town", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    timings.Mark("window");
    int status = 0;
    try {
        render::Renderer renderer(FontDir(), options.contentDir);
        timings.Mark("renderer");
        if (options.script.empty()) {
            std::unique_ptr<Session> game = session.get();
            timings.Mark("game");
            status = PlayFrames(*game, options, window, renderer, *sound, timings);
        } else {
            status = RunScript(options, window, renderer, timings);
        }
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "error: %s\n", ex.what());
        status = 1;
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return status;
}

}  // namespace driver
