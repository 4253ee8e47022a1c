#include "apps/cargotown/window_app.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <cstdio>
#include <memory>

#include "apps/cargotown/session.h"
#include "engine/loop.h"
#include "render/font.h"
#include "render/renderer.h"
#include "render/screenshot.h"

namespace driver {

namespace {

struct WindowInput {
    engine::Engine* engine = nullptr;
    double scaleX = 1, scaleY = 1;  // window coordinates to framebuffer pixels
};

void OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    auto* input = static_cast<WindowInput*>(glfwGetWindowUserPointer(window));
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    if (action == GLFW_PRESS)
        input->engine->input.QueuePress(static_cast<float>(x * input->scaleX),
                                        static_cast<float>(y * input->scaleY));
    else if (action == GLFW_RELEASE)
        input->engine->input.QueueRelease();
}

void OnCursor(GLFWwindow* window, double x, double y) {
    auto* input = static_cast<WindowInput*>(glfwGetWindowUserPointer(window));
    input->engine->input.QueueMove(static_cast<float>(x * input->scaleX),
                                   static_cast<float>(y * input->scaleY));
}

void OnKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    if (key < GLFW_KEY_A || key > GLFW_KEY_Z || action == GLFW_REPEAT) return;
    auto* input = static_cast<WindowInput*>(glfwGetWindowUserPointer(window));
    input->engine->input.QueueKey(static_cast<char>('a' + (key - GLFW_KEY_A)),
                                  action == GLFW_PRESS);
}

void OnGlfwError(int code, const char* description) {
    std::fprintf(stderr, "error: window (%d): %s\n", code, description);
}

}  // namespace

int RunWindow(const Options& options) {
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        std::fprintf(stderr, "error: no display to open a window on; try --headless\n");
        return 1;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* window =
        glfwCreateWindow(options.windowWidth, options.windowHeight, "Cargo Town", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    int status = 0;
    try {
        std::string font = render::FindSystemFont();
        if (font.empty()) throw std::runtime_error("no font found (install fonts-dejavu-core)");
        render::Renderer renderer(font);
        Options sized = options;
        glfwGetFramebufferSize(window, &sized.screenWidth, &sized.screenHeight);
        Session session(sized);
        WindowInput input{&session.engine()};
        glfwSetWindowUserPointer(window, &input);
        glfwSetMouseButtonCallback(window, OnMouseButton);
        glfwSetCursorPosCallback(window, OnCursor);
        glfwSetKeyCallback(window, OnKey);
        engine::Loop loop(session.engine());
        double last = glfwGetTime();
        for (int frame = 0;
             !glfwWindowShouldClose(window) && (options.frames == 0 || frame < options.frames);
             ++frame) {
            glfwPollEvents();
            int width = 0, height = 0, windowWidth = 1, windowHeight = 1;
            glfwGetFramebufferSize(window, &width, &height);
            glfwGetWindowSize(window, &windowWidth, &windowHeight);
            engine::Engine& e = session.engine();
            e.screenWidth = std::max(width, 1);
            e.screenHeight = std::max(height, 1);
            input.scaleX = static_cast<double>(e.screenWidth) / std::max(windowWidth, 1);
            input.scaleY = static_cast<double>(e.screenHeight) / std::max(windowHeight, 1);
            double now = glfwGetTime();
            loop.Advance(now - last);
            last = now;
            renderer.Draw(e, e.screenWidth, e.screenHeight);
            bool lastFrame = options.frames != 0 && frame + 1 == options.frames;
            if (lastFrame && !options.screenshot.empty() &&
                !render::SaveScreenshot(options.screenshot, e.screenWidth, e.screenHeight)) {
                std::fprintf(stderr, "error: cannot write the screenshot %s\n",
                             options.screenshot.c_str());
                status = 1;
            }
            glfwSwapBuffers(window);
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
