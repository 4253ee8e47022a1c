#include "render/renderer.h"

namespace render {

Renderer::Renderer(const std::string& fontDir, const std::string& contentDir)
    : widgets_(fontDir, contentDir) {}

void Renderer::Draw(engine::Engine& e, int width, int height,
                    const std::optional<platform::AdCardView>& ad) {
    glViewport(0, 0, width, height);
    world_.Draw(e, width, height);
    widgets_.Draw(e, width, height);
    if (ad) widgets_.DrawAdCard(*ad, width, height);
}

}  // namespace render
