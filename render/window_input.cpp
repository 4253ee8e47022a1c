/*
 * Turns GLFW events into queued engine input. The free callbacks find their WindowInput through
 * the window's user pointer and call the public methods that a frontend with its own events calls
 * directly. Press and Move multiply positions by the factors UseScreen last set, which are 1 until
 * then. A press is offered to the filter first, and the flag it leaves decides whether the moves
 * and the release after it reach the engine.
 */
#include "render/window_input.h"

#include "engine/input.h"

#include <utility>

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>

#include "engine/engine.h"

namespace render {

namespace {
// Valid only after the constructor has bound the callbacks: the window then holds a raw pointer,
// so the object must stay at its address while events arrive.
WindowInput& Of(GLFWwindow* window) {
    return *static_cast<WindowInput*>(glfwGetWindowUserPointer(window));
}

void OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    if (action == GLFW_PRESS)
        Of(window).Press(x, y);
    else if (action == GLFW_RELEASE)
        Of(window).Release();
}

void OnCursor(GLFWwindow* window, double x, double y) {
    Of(window).Move(x, y);
}

void OnIconify(GLFWwindow* window, int iconified) {
    Of(window).Pause(iconified == GLFW_TRUE);
}

void OnKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    // Auto-repeat is dropped, so a held key gives one down and one up.
    if (action == GLFW_REPEAT) return;
    if (key == GLFW_KEY_ESCAPE) Of(window).Key(engine::Input::kBack, action == GLFW_PRESS);
    if (key < GLFW_KEY_A || key > GLFW_KEY_Z) return;
    // GLFW's letter codes are consecutive: GLFW_KEY_C gives 'a' + 2, which is 'c', whether or not
    // Shift is held.
    Of(window).Key(static_cast<char>('a' + (key - GLFW_KEY_A)), action == GLFW_PRESS);
}
}  // namespace

WindowInput::WindowInput(GLFWwindow* window, engine::Engine& engine, bool bindCallbacks)
    : window_(window), engine_(engine) {
    if (!bindCallbacks) return;
    glfwSetWindowUserPointer(window, this);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursor);
    glfwSetKeyCallback(window, OnKey);
    glfwSetWindowIconifyCallback(window, OnIconify);
}

void WindowInput::UpdateScale() {
    int width = 0, height = 0, windowWidth = 1, windowHeight = 1;
    glfwGetFramebufferSize(window_, &width, &height);
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    // A high-density screen has more framebuffer pixels than window units (macOS, Wayland)
    // or says so by its content scale (X11, Windows).
    float scaleX = 1;
#ifndef __EMSCRIPTEN__
    float scaleY = 1;
    glfwGetWindowContentScale(window_, &scaleX, &scaleY);
#endif
    // The larger of the two densities wins: 2560 framebuffer pixels over a 1280 unit window give 2
    // even if the content scale says 1.
    float ratio = std::max(scaleX, static_cast<float>(width) / std::max(windowWidth, 1));
    UseScreen(width, height, windowWidth, windowHeight, ratio);
}

void WindowInput::UseScreen(int width, int height, double inputWidth, double inputHeight,
                            float pixelRatio) {
    engine_.screenWidth = std::max(width, 1);
    engine_.screenHeight = std::max(height, 1);
    // A surface 1600 pixels wide addressed in 800 units gives 2, so a press at x = 100 lands on
    // pixel 200.
    scaleX_ = static_cast<double>(engine_.screenWidth) / std::max(inputWidth, 1.0);
    scaleY_ = static_cast<double>(engine_.screenHeight) / std::max(inputHeight, 1.0);
    engine_.pixelRatio = std::max(pixelRatio, 0.25f);
}

void WindowInput::Press(double x, double y) {
    auto px = static_cast<float>(x * scaleX_), py = static_cast<float>(y * scaleY_);
    swallowed_ = pressFilter_ && pressFilter_(px, py);
    if (!swallowed_) engine_.input.QueuePress(px, py);
}

void WindowInput::Move(double x, double y) {
    // Only a press sets the flag, so hovering without a button still reaches the engine.
    if (swallowed_) return;
    engine_.input.QueueMove(static_cast<float>(x * scaleX_), static_cast<float>(y * scaleY_));
}

void WindowInput::Release() {
    // Reading the flag also clears it, so the swallowing ends with this release.
    if (std::exchange(swallowed_, false)) return;
    engine_.input.QueueRelease();
}

void WindowInput::Pause(bool paused) {
    engine_.ApplicationPause(paused);
}

void WindowInput::Key(char key, bool down) {
    engine_.input.QueueKey(key, down);
}

}  // namespace render
