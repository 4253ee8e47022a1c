#pragma once

#include <functional>

struct GLFWwindow;

namespace engine {
class Engine;
}

namespace render {

// Feeds a GLFW window's mouse button 0, cursor, letter keys, Escape (the back key) and its
// minimising into the engine, positions in
// framebuffer pixels. Call UpdateScale every frame, before the engine runs. A frontend with
// event sources of its own (the browser's mouse and touch) leaves out the GLFW callbacks and
// calls Press, Move and Release itself.
class WindowInput {
  public:
    WindowInput(GLFWwindow* window, engine::Engine& engine, bool bindCallbacks = true);
    // Matches window coordinates to framebuffer pixels and the engine's screen to the window.
    void UpdateScale();
    // The same for a drawing surface of `width` x `height` pixels that input addresses in
    // `inputWidth` x `inputHeight` units (a page's canvas in CSS pixels), with `pixelRatio`
    // of its pixels to a point.
    void UseScreen(int width, int height, double inputWidth, double inputHeight, float pixelRatio);
    void Press(double x, double y);
    void Move(double x, double y);
    void Release();
    void Key(char key, bool down);
    // The window was minimised (true) or restored.
    void Pause(bool paused);
    // Something drawn over the game (an ad's card) may take a press in screen pixels: when the
    // filter returns true, that press, its moves and its release never reach the game.
    void SetPressFilter(std::function<bool(float x, float y)> filter) {
        pressFilter_ = std::move(filter);
    }

  private:
    GLFWwindow* window_;
    engine::Engine& engine_;
    double scaleX_ = 1, scaleY_ = 1;
    std::function<bool(float, float)> pressFilter_;
    bool swallowed_ = false;  // the press in progress went to the filter
};

}  // namespace render
