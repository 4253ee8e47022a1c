#include "render/widget_renderer.h"

#include <algorithm>

#include "engine/ui.h"
#include "render/vertex_array.h"

namespace render {

namespace {

const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 pixel;
layout(location = 1) in vec2 uv;
uniform vec2 screen;
out vec2 texCoord;
void main() {
    texCoord = uv;
    gl_Position = vec4(pixel.x / screen.x * 2.0 - 1.0, 1.0 - pixel.y / screen.y * 2.0, 0.0, 1.0);
})";

const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 texCoord;
uniform vec4 color;
uniform int textured;
uniform sampler2D atlas;
out vec4 fragColor;
void main() {
    float alpha = textured == 1 ? texture(atlas, texCoord).r : 1.0;
    fragColor = vec4(color.rgb, color.a * alpha);
})";

// Labels carry the rich-text tag of an inline picture; the coin picture reads as a dollar.
std::string PlainText(std::string text) {
    const std::string tag = "<sprite index=0>";
    for (size_t at; (at = text.find(tag)) != std::string::npos;) text.replace(at, tag.size(), "");
    return text;
}

}  // namespace

WidgetRenderer::WidgetRenderer(const std::string& fontPath)
    : program_(kUiVertex, kUiFragment), font_(fontPath) {
    MakeVertexArray(quadVao_, quadVbo_, 2, 2);
    glBindVertexArray(0);
}

WidgetRenderer::~WidgetRenderer() {
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
}

void WidgetRenderer::FillRect(const engine::ScreenRect& r, engine::Color color) {
    float v[] = {r.left,
                 r.top,
                 0,
                 0,
                 r.left + r.width,
                 r.top,
                 0,
                 0,
                 r.left + r.width,
                 r.top + r.height,
                 0,
                 0,
                 r.left,
                 r.top,
                 0,
                 0,
                 r.left + r.width,
                 r.top + r.height,
                 0,
                 0,
                 r.left,
                 r.top + r.height,
                 0,
                 0};
    glUniform1i(program_.Uniform("textured"), 0);
    glUniform4f(program_.Uniform("color"), color.r, color.g, color.b, color.a);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void WidgetRenderer::Text(const std::string& raw, const engine::ScreenRect& rect,
                          engine::Color color) {
    std::string text = PlainText(raw);
    if (text.empty()) return;
    float width = font_.Width(text);
    float scale = std::clamp(rect.height * 0.6f / Font::kBakedPixels, 0.35f, 1.6f);
    if (width * scale > rect.width * 0.95f && width > 0)
        scale = std::max(0.3f, rect.width * 0.95f / width);
    float originX = rect.left + (rect.width - width * scale) * 0.5f;
    float baseline = rect.top + rect.height * 0.5f + Font::kBakedPixels * scale * 0.35f;
    std::vector<float> v;
    float x = 0, y = 0;
    stbtt_aligned_quad q;
    for (char c : text) {
        if (!font_.Quad(c, x, y, q)) continue;
        float x0 = originX + q.x0 * scale, x1 = originX + q.x1 * scale;
        float y0 = baseline + q.y0 * scale, y1 = baseline + q.y1 * scale;
        v.insert(v.end(), {x0, y0, q.s0, q.t0, x1, y0, q.s1, q.t0, x1, y1, q.s1, q.t1,
                           x0, y0, q.s0, q.t0, x1, y1, q.s1, q.t1, x0, y1, q.s0, q.t1});
    }
    glUniform1i(program_.Uniform("textured"), 1);
    glUniform4f(program_.Uniform("color"), color.r, color.g, color.b, color.a);
    glBindTexture(GL_TEXTURE_2D, font_.texture());
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 4));
}

void WidgetRenderer::DrawWidgets(const engine::Node& node, bool screenPass,
                                 bool insideScreenCanvas) {
    if (!node.ActiveInHierarchy() || node.destroyed()) return;
    if (auto* canvas = node.GetComponent<engine::Canvas>())
        insideScreenCanvas = canvas->screenSpace;
    if (insideScreenCanvas == screenPass) {
        for (auto& component : node.components()) {
            auto* widget = dynamic_cast<engine::Widget*>(component.get());
            if (!widget || !widget->enabled) continue;
            engine::ScreenRect rect = widget->Rect();
            if (rect.width <= 0) continue;
            if (auto* button = dynamic_cast<engine::Button*>(widget)) {
                FillRect(rect, button->interactable ? engine::Color{0.16f, 0.45f, 0.85f, 0.92f}
                                                    : engine::Color{0.45f, 0.45f, 0.5f, 0.85f});
            } else if (auto* fill = dynamic_cast<engine::FillImage*>(widget)) {
                FillRect(rect, {0.1f, 0.1f, 0.12f, 0.6f});
                engine::ScreenRect part = rect;
                part.width *= std::clamp(fill->fillAmount, 0.0f, 1.0f);
                FillRect(part, fill->color);
            } else if (auto* label = dynamic_cast<engine::Label*>(widget)) {
                engine::ScreenRect shadow = rect;
                shadow.left += 2;
                shadow.top += 2;
                Text(label->text, shadow, {0, 0, 0, 0.6f});
                Text(label->text, rect, {1, 1, 1, 1});
            }
        }
    }
    for (auto& child : node.children()) DrawWidgets(*child, screenPass, insideScreenCanvas);
}

void WidgetRenderer::Draw(engine::Engine& e, int width, int height) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(program_.Uniform("screen"), static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(quadVao_);
    for (bool screenPass : {false, true}) {
        DrawWidgets(e.scenes.PersistentRoot(), screenPass, true);
        DrawWidgets(e.scenes.SceneRoot(), screenPass, true);
    }
    glDisable(GL_BLEND);
}

}  // namespace render
