#pragma once
#include <GLES3/gl3.h>

#include <string>

#include "engine/engine.h"
#include "render/font.h"
#include "render/gl_program.h"

namespace render {

// Draws the UI widgets of a scene: world-space bars and signs first, the screen overlay above.
class WidgetRenderer {
  public:
    explicit WidgetRenderer(const std::string& fontPath);
    ~WidgetRenderer();
    WidgetRenderer(const WidgetRenderer&) = delete;
    WidgetRenderer& operator=(const WidgetRenderer&) = delete;
    void Draw(engine::Engine& engine, int width, int height);

  private:
    void DrawWidgets(const engine::Node& node, bool screenPass, bool insideScreenCanvas);
    void FillRect(const engine::ScreenRect& rect, engine::Color color);
    void Text(const std::string& text, const engine::ScreenRect& rect, engine::Color color);

    GlProgram program_;
    Font font_;
    GLuint quadVao_ = 0, quadVbo_ = 0;
};

}  // namespace render
