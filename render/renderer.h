#pragma once
#include <optional>
#include <string>

#include "engine/engine.h"
#include "render/widget_renderer.h"
#include "render/world_renderer.h"

namespace render {

// Draws the current scene: the lit 3D world (WorldRenderer), then the UI widgets on top
// (WidgetRenderer). Reads state, changes none.
class Renderer {
  public:
    // The interface's fonts come from `fontDir`, its icon table from `contentDir`.
    Renderer(const std::string& fontDir, const std::string& contentDir);
    // The scene, its interface and, while one shows, the house ad's card over them.
    void Draw(engine::Engine& engine, int width, int height,
              const std::optional<platform::AdCardView>& ad = std::nullopt);
    // Draw calls of the last frame's world.
    int worldDrawCalls() const { return world_.drawCalls(); }

  private:
    WorldRenderer world_;
    WidgetRenderer widgets_;
};

}  // namespace render
