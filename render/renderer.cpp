#include "render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/physics.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/shop.h"
#include "game/production/truck.h"
#include "render/vertex_array.h"

namespace render {

namespace {

const char* kWorldVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 viewProjection;
uniform mat4 model;
out vec3 worldNormal;
void main() {
    worldNormal = mat3(model) * normal;
    gl_Position = viewProjection * model * vec4(position, 1.0);
})";

const char* kWorldFragment = R"(#version 300 es
precision mediump float;
in vec3 worldNormal;
uniform vec4 color;
out vec4 fragColor;
void main() {
    float light = 0.55 + 0.45 * max(dot(normalize(worldNormal), normalize(vec3(0.4, 1.0, -0.3))), 0.0);
    fragColor = vec4(color.rgb * light, color.a);
})";

// A unit cube centred on the origin: 36 vertices of position and normal.
std::vector<float> CubeVertices() {
    std::vector<float> v;
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto& n : faces) {
        engine::Vec3 normal{n[0], n[1], n[2]};
        engine::Vec3 u = std::fabs(normal.y) > 0.5f ? engine::Vec3{1, 0, 0} : engine::Vec3{0, 1, 0};
        engine::Vec3 w = normal.Cross(u);
        engine::Vec3 corners[4] = {normal * 0.5f + (u + w) * 0.5f, normal * 0.5f + (u - w) * 0.5f,
                                   normal * 0.5f - (u + w) * 0.5f, normal * 0.5f - (u - w) * 0.5f};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            engine::Vec3 c = corners[i];
            v.insert(v.end(), {c.x, c.y, c.z, normal.x, normal.y, normal.z});
        }
    }
    return v;
}

engine::Color Rgb(float r, float g, float b) {
    return {r, g, b, 1};
}

void AppendRoad(const engine::Node* road, std::vector<float>& lines) {
    if (!road) return;
    for (size_t i = 1; i < road->ChildCount(); ++i) {
        engine::Vec3 a = road->Child(i - 1)->WorldPosition(), b = road->Child(i)->WorldPosition();
        lines.insert(lines.end(), {a.x, a.y + 0.05f, a.z, 0, 1, 0, b.x, b.y + 0.05f, b.z, 0, 1, 0});
    }
}

}  // namespace

Renderer::Renderer(const std::string& fontDir, const std::string& contentDir)
    : world_(kWorldVertex, kWorldFragment), widgets_(fontDir, contentDir) {
    std::vector<float> cube = CubeVertices();
    MakeVertexArray(cubeVao_, cubeVbo_, 3, 3);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.size() * sizeof(float)), cube.data(),
                 GL_STATIC_DRAW);
    MakeVertexArray(lineVao_, lineVbo_, 3, 3);
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    GLuint arrays[] = {cubeVao_, lineVao_}, buffers[] = {cubeVbo_, lineVbo_};
    glDeleteVertexArrays(2, arrays);
    glDeleteBuffers(2, buffers);
}

void Renderer::CollectWorld(const engine::Node& node, std::vector<Box>& boxes,
                            std::vector<float>& lines) const {
    if (!node.ActiveInHierarchy() || node.destroyed()) return;
    engine::Vec3 position = node.WorldPosition();
    engine::Quat rotation = node.WorldRotation();
    if (auto* factory = node.GetComponent<game::Factory>()) {
        float height = 3.0f + static_cast<float>(factory->managerLevel) * 0.1f;
        boxes.push_back({Mat4::Trs(position + engine::Vec3{0, height / 2, 0}, {}, {4, height, 4}),
                         factory->isActive ? Rgb(0.93f, 0.55f, 0.2f) : Rgb(0.55f, 0.55f, 0.58f)});
        AppendRoad(factory->pathForward, lines);
    } else if (auto* shop = node.GetComponent<game::Shop>()) {
        boxes.push_back(
            {Mat4::Trs(position + engine::Vec3{0, 2, 0}, {}, {6, 4, 6}), Rgb(0.25f, 0.45f, 0.85f)});
        AppendRoad(shop->pathForwardUp, lines);
        AppendRoad(shop->pathForwardDown, lines);
    } else if (auto* house = node.GetComponent<game::House>()) {
        float height = 0.6f + 1.4f * static_cast<float>(house->CurrentStage());
        boxes.push_back({Mat4::Trs(position + engine::Vec3{0, height / 2, 0}, {}, {3, height, 3}),
                         house->IsDone() ? Rgb(0.95f, 0.92f, 0.85f) : Rgb(0.8f, 0.65f, 0.45f)});
    } else if (auto* truck = node.GetComponent<game::Truck>()) {
        engine::Color color = truck->type() == game::TruckType::shop ? Rgb(0.2f, 0.75f, 0.35f)
                              : truck->type() == game::TruckType::resources
                                  ? Rgb(0.6f, 0.3f, 0.8f)
                                  : Rgb(0.95f, 0.85f, 0.2f);
        boxes.push_back(
            {Mat4::Trs(position + rotation.Rotate({0, 0.5f, 0}), rotation, {1, 0.9f, 2}), color});
        if (truck->package && truck->package->ActiveInHierarchy())
            boxes.push_back(
                {Mat4::Trs(position + engine::Vec3{0, 1.2f, 0}, rotation, {0.8f, 0.5f, 0.8f}),
                 Rgb(0.6f, 0.4f, 0.2f)});
    } else if (auto* sphere = node.GetComponent<engine::SphereCollider>()) {
        float d = sphere->radius * 2;
        boxes.push_back({Mat4::Trs(position + engine::Vec3{0, sphere->radius, 0}, {}, {d, d, d}),
                         Rgb(0.9f, 0.2f, 0.25f)});
    } else if (node.parent() &&
               (node.parent()->name == "Marks" || node.parent()->name == "EmptySpots")) {
        boxes.push_back({Mat4::Trs(position + engine::Vec3{0, 0.05f, 0}, {}, {3, 0.1f, 3}),
                         Rgb(0.35f, 0.3f, 0.25f)});
    }
    for (auto& child : node.children()) CollectWorld(*child, boxes, lines);
}

void Renderer::DrawWorld(engine::Engine& e, int width, int height) {
    engine::Camera* camera = e.MainCamera();
    if (!camera) return;
    Mat4 viewProjection =
        Mat4::Perspective(camera->fieldOfView,
                          static_cast<float>(width) / static_cast<float>(height), 0.3f, 1000.0f) *
        Mat4::View(camera->node().WorldPosition(), camera->node().WorldRotation());
    std::vector<Box> boxes{
        {Mat4::Trs({0, -0.05f, 0}, {}, {400, 0.1f, 400}), Rgb(0.45f, 0.7f, 0.35f)}};
    std::vector<float> lines;
    CollectWorld(e.scenes.SceneRoot(), boxes, lines);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(world_.id());
    glUniformMatrix4fv(world_.Uniform("viewProjection"), 1, GL_FALSE, viewProjection.m);
    glBindVertexArray(cubeVao_);
    for (auto& box : boxes) {
        glUniformMatrix4fv(world_.Uniform("model"), 1, GL_FALSE, box.model.m);
        glUniform4f(world_.Uniform("color"), box.color.r, box.color.g, box.color.b, box.color.a);
        glDrawArrays(GL_TRIANGLES, 0, 36);
    }
    if (!lines.empty()) {
        Mat4 identity;
        glUniformMatrix4fv(world_.Uniform("model"), 1, GL_FALSE, identity.m);
        glUniform4f(world_.Uniform("color"), 0.3f, 0.3f, 0.32f, 1);
        glBindVertexArray(lineVao_);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(float)),
                     lines.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() / 6));
    }
    glDisable(GL_DEPTH_TEST);
}

void Renderer::Draw(engine::Engine& e, int width, int height,
                    const std::optional<platform::AdCardView>& ad) {
    glViewport(0, 0, width, height);
    glClearColor(0.62f, 0.8f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawWorld(e, width, height);
    widgets_.Draw(e, width, height);
    if (ad) widgets_.DrawAdCard(*ad, width, height);
}

}  // namespace render
