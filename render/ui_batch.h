#pragma once
#include <GLES3/gl3.h>

#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "render/gl_program.h"

namespace render {

// Collects the interface's shapes and glyphs of one frame and draws them in one call:
// rounded rectangles by a distance field, glyphs from the text and icon atlases.
class UiBatch {
  public:
    enum class Atlas { text, icons };

    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    // A rectangle with corners of `radius` pixels, its edge blurred over `softness` pixels.
    void RoundRect(const engine::ScreenRect& rect, engine::Color color, float radius,
                   float softness = 1.0f);
    // A glyph's quad in pixels with its atlas coordinates, turned by `degrees` (clockwise on
    // the screen) about `pivot`.
    void Glyph(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1,
               engine::Color color, Atlas atlas, float degrees = 0, engine::Vec3 pivot = {});
    // What is collected from now on shows only inside `area` (none: the whole screen).
    void Clip(const std::optional<engine::ScreenRect>& area);
    // Draws everything collected, in order, with the two atlases bound.
    void Flush(int width, int height, GLuint textAtlas, GLuint iconAtlas);

  private:
    // The vertices from `first` on, up to the next run's, share one clip.
    struct Run {
        size_t first = 0;
        std::optional<engine::ScreenRect> clip;
    };

    void Vertex(float x, float y, float u, float v, engine::Color color, float halfW, float halfH,
                float radius, float softness, float mode);

    GlProgram program_;
    GLint screenUniform_, textUniform_, iconUniform_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> vertices_;
    std::vector<Run> runs_;
};

}  // namespace render
