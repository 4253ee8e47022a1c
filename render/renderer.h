#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "render/animations.h"
#include "render/quality_governor.h"
#include "render/widget_renderer.h"
#include "render/world_renderer.h"

namespace render {

// Draws the current scene: the lit 3D world (WorldRenderer), then the UI widgets on top
// (WidgetRenderer). Reads the game's state, changes none; its own animations move with the
// frames of the engine it follows (Animations).
class Renderer {
  public:
    // The interface's fonts come from `fontDir`, its icon table and the starting quality from
    // `contentDir`.
    Renderer(const std::string& fontDir, const std::string& contentDir);
    // Follows the frames of `engine` from now on, before its first draw. A draw of an engine
    // not followed yet (a new game after a restart) follows it from that draw on.
    void Follow(engine::Engine& engine) { Animations::Follow(animations_, engine); }
    // The scene, its interface and, while one shows, the house ad's card over them.
    void Draw(engine::Engine& engine, int width, int height,
              const std::optional<platform::AdCardView>& ad = std::nullopt);
    // Draw calls of the last frame's world.
    int worldDrawCalls() const { return world_.drawCalls(); }
    // Feeds how long the last frame took; the quality lowers itself when frames run long. The
    // change, if any, is written to the engine's log; true when there was one.
    bool AddFrameTime(engine::Engine& engine, double seconds);
    const RenderQuality& quality() const { return governor_.current(); }
    // Frames follow each other in real time (see WorldRenderer::SetContinuousPlay).
    void SetContinuousPlay(bool on) { world_.SetContinuousPlay(on); }

  private:
    std::shared_ptr<Animations> animations_ = std::make_shared<Animations>();
    QualityGovernor governor_;
    WorldRenderer world_;
    WidgetRenderer widgets_;
};

}  // namespace render
