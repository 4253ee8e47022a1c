/*
 * Ties the quality governor to the world and widget renderers: frame times may change the world's
 * quality, and Draw paints world, widgets and ad card in that order, each over the last.
 */
#include "render/renderer.h"

namespace render {

Renderer::Renderer(const std::string& fontDir, const std::string& contentDir)
    : governor_(LoadQuality(contentDir)), widgets_(fontDir, contentDir) {
    // Needed here because AddFrameTime passes a quality on only when it changes.
    world_.SetQuality(governor_.current());
}

bool Renderer::AddFrameTime(engine::Engine& e, double seconds) {
    // Taken before AddFrame moves it; a higher step means lower quality.
    size_t before = governor_.Step();
    if (!governor_.AddFrame(seconds)) return false;
    const char* way = governor_.Step() > before ? "lowered" : "raised";
    e.log.Debug(std::string("render quality ") + way + " to " +
                DescribeQuality(governor_.current()));
    world_.SetQuality(governor_.current());
    return true;
}

void Renderer::Draw(engine::Engine& e, int width, int height,
                    const std::optional<platform::AdCardView>& ad) {
    if (!animations_->Follows(e)) Follow(e);
    glViewport(0, 0, width, height);
    world_.Draw(e, width, height, animations_->motion());
    widgets_.Draw(e, width, height, *animations_);
    if (ad) widgets_.DrawAdCard(*ad, e, width, height);
}

}  // namespace render
