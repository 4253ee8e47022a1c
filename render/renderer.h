#pragma once
#include <GLES3/gl3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "render/gl_program.h"
#include "render/mat4.h"
#include "render/widget_renderer.h"

namespace render {

// Draws the current scene: buildings, houses, trucks and roads as shaded boxes and lines
// seen through the scene's camera, then the UI widgets on top (WidgetRenderer). Reads state,
// changes none.
class Renderer {
  public:
    // The interface's fonts come from `fontDir`, its icon table from `contentDir`.
    Renderer(const std::string& fontDir, const std::string& contentDir);
    ~Renderer();
    // The scene, its interface and, while one shows, the house ad's card over them.
    void Draw(engine::Engine& engine, int width, int height,
              const std::optional<platform::AdCardView>& ad = std::nullopt);

  private:
    struct Box {
        Mat4 model;
        engine::Color color;
    };
    void CollectWorld(const engine::Node& node, std::vector<Box>& boxes,
                      std::vector<float>& lines) const;
    void DrawWorld(engine::Engine& engine, int width, int height);

    GlProgram world_;
    WidgetRenderer widgets_;
    GLuint cubeVao_ = 0, cubeVbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
};

}  // namespace render
