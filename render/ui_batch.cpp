/*
 * Gathers interface geometry as plain triangles in memory and draws it with one shader, which
 * chooses between shape and glyph by a mode stored in each vertex. RoundRect and Glyph append
 * vertices, Clip notes from which vertex on a scissor area holds, and Flush uploads the vertices,
 * draws them run by run and empties both lists. What is collected later is drawn later, so the
 * order of calls decides what covers what. Construction, Flush and destruction need a current GL
 * context.
 */
#include "render/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

namespace {

// Pixels count from the top left, with y downwards: on a 200 by 100 screen (0, 0) becomes (-1, 1)
// and (200, 100) becomes (1, -1).
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 pixel;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 shape;
layout(location = 4) in float mode;
uniform vec2 screen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out float vMode;
void main() {
    vUv = uv;
    vColor = color;
    vShape = shape;
    vMode = mode;
    gl_Position = vec4(pixel.x / screen.x * 2.0 - 1.0, 1.0 - pixel.y / screen.y * 2.0, 0.0, 1.0);
})";

// Mode 0: a rounded rectangle, uv the pixel offset from its centre; 1 and 2: atlas glyphs.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in float vMode;
uniform sampler2D textAtlas;
uniform sampler2D iconAtlas;
out vec4 fragColor;
void main() {
    float alpha;
    if (vMode < 0.5) {
        vec2 q = abs(vUv) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        float soft = max(vShape.w, 1.0);
        alpha = 1.0 - smoothstep(-soft * 0.5, soft * 0.5, d);
    } else if (vMode < 1.5) {
        alpha = texture(textAtlas, vUv).r;
    } else {
        alpha = texture(iconAtlas, vUv).r;
    }
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
})";

// Floats in one vertex: 2 + 2 + 4 + 4 + 1. The attribute sizes in the constructor and the values
// appended by Vertex must add up to the same number, or every later vertex is read shifted.
constexpr int kFloats = 13;

}  // namespace

UiBatch::UiBatch()
    : program_(kVertex, kFragment),
      screenUniform_(program_.Uniform("screen")),
      textUniform_(program_.Uniform("textAtlas")),
      iconUniform_(program_.Uniform("iconAtlas")) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so both are
    // bound before the loop.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const int sizes[] = {2, 2, 4, 4, 1};
    // Counted in floats: the five attributes start at 0, 2, 4, 8 and 12.
    int offset = 0;
    for (GLuint i = 0; i < 5; ++i) {
        glVertexAttribPointer(
            i, sizes[i], GL_FLOAT, GL_FALSE, kFloats * sizeof(float),
            reinterpret_cast<void*>(static_cast<uintptr_t>(offset) * sizeof(float)));
        glEnableVertexAttribArray(i);
        offset += sizes[i];
    }
    glBindVertexArray(0);
}

UiBatch::~UiBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void UiBatch::Vertex(float x, float y, float u, float v, engine::Color c, float halfW, float halfH,
                     float radius, float softness, float mode) {
    vertices_.insert(vertices_.end(),
                     {x, y, u, v, c.r, c.g, c.b, c.a, halfW, halfH, radius, softness, mode});
}

void UiBatch::RoundRect(const engine::ScreenRect& r, engine::Color color, float radius,
                        float softness) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    float halfW = r.width * 0.5f, halfH = r.height * 0.5f;
    // The early return above keeps both halves positive, as std::clamp needs its upper bound not
    // below the lower. A radius of 44 on a 60 by 40 rectangle becomes 20.
    radius = std::clamp(radius, 0.0f, std::min(halfW, halfH));
    // The shader fades over half the softness on each side of the edge: with 16, alpha is 1 at 8
    // pixels inside, 0.5 on the edge and 0 at 8 pixels outside. A softness of 0 adds no margin, so
    // nothing is drawn past the rectangle.
    float pad = softness;  // room for the blurred edge
    float x0 = r.left - pad, y0 = r.top - pad, x1 = r.left + r.width + pad,
          y1 = r.top + r.height + pad;
    float cx = r.left + halfW, cy = r.top + halfH;
    auto corner = [&](float x, float y) {
        // The offset from the centre is interpolated over the quad, which gives the shader each
        // pixel's own offset to measure its distance from.
        Vertex(x, y, x - cx, y - cy, color, halfW, halfH, radius, softness, 0);
    };
    corner(x0, y0), corner(x1, y0), corner(x1, y1);
    corner(x0, y0), corner(x1, y1), corner(x0, y1);
}

void UiBatch::Glyph(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1,
                    engine::Color color, Atlas atlas, float degrees, engine::Vec3 pivot) {
    float mode = atlas == Atlas::text ? 1.0f : 2.0f;
    float c = std::cos(degrees * 0.01745329f), s = std::sin(degrees * 0.01745329f);
    auto corner = [&](float x, float y, float u, float v) {
        if (degrees != 0) {
            float dx = x - pivot.x, dy = y - pivot.y;
            // As y points down, a positive angle turns clockwise: 90 degrees takes a point 10
            // above the pivot to 10 right of it.
            x = pivot.x + dx * c - dy * s;
            y = pivot.y + dx * s + dy * c;
        }
        Vertex(x, y, u, v, color, 0, 0, 0, 0, mode);
    };
    corner(x0, y0, s0, t0), corner(x1, y0, s1, t0), corner(x1, y1, s1, t1);
    corner(x0, y0, s0, t0), corner(x1, y1, s1, t1), corner(x0, y1, s0, t1);
}

namespace {
bool SameClip(const std::optional<engine::ScreenRect>& a,
              const std::optional<engine::ScreenRect>& b) {
    // Two absent clips are equal; an absent and a present one are not.
    if (!a || !b) return !a && !b;
    return a->left == b->left && a->top == b->top && a->width == b->width && a->height == b->height;
}

// GL counts the scissor's rows from the bottom, in whole pixels.
void Scissor(const std::optional<engine::ScreenRect>& clip, int height) {
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // The edges are rounded, not the size, so areas that share an edge meet without a gap. Left
    // 10.4 and width 20.3 give the columns from 10 to 31.
    auto left = static_cast<GLint>(std::lround(clip->left));
    auto top = static_cast<GLint>(std::lround(clip->top));
    auto right = static_cast<GLint>(std::lround(clip->left + clip->width));
    auto bottom = static_cast<GLint>(std::lround(clip->top + clip->height));
    // GL rejects a negative size. On a screen 100 high, rows 20 to 50 from the top give a bottom
    // edge at 50 and a height of 30.
    glScissor(left, height - bottom, std::max(0, right - left), std::max(0, bottom - top));
}
}  // namespace

void UiBatch::Clip(const std::optional<engine::ScreenRect>& area) {
    size_t at = vertices_.size() / kFloats;
    // A run that starts at this very vertex has covered nothing, so the new area takes its place.
    // Setting an area and lifting it again with nothing drawn between thus leaves no run behind.
    if (!runs_.empty() && runs_.back().first == at) runs_.pop_back();
    if (SameClip(runs_.empty() ? std::nullopt : runs_.back().clip, area)) return;
    runs_.push_back({at, area});
}

void UiBatch::Flush(int width, int height, GLuint textAtlas, GLuint iconAtlas) {
    // The runs are dropped too, or a clip of this frame would act on the next.
    if (vertices_.empty()) {
        runs_.clear();
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(textUniform_, 0);
    glUniform1i(iconUniform_, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textAtlas);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, iconAtlas);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    size_t count = vertices_.size() / kFloats;
    // Vertices collected before the first Clip belong to no run; a default one, from vertex 0 and
    // without a clip, covers them.
    if (runs_.empty() || runs_.front().first > 0) runs_.insert(runs_.begin(), Run{});
    for (size_t i = 0; i < runs_.size(); ++i) {
        size_t end = i + 1 < runs_.size() ? runs_[i + 1].first : count;
        // A Clip after the last vertex leaves an empty run at the end.
        if (end <= runs_[i].first) continue;
        Scissor(runs_[i].clip, height);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_[i].first),
                     static_cast<GLsizei>(end - runs_[i].first));
    }
    // A scissor left on would also limit later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    vertices_.clear();
    runs_.clear();
}

}  // namespace render
