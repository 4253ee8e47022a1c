/*
 * Draws the node tree as instanced meshes under one sun, with an optional shadow map and an
 * optional smaller offscreen target. Each frame the tree is walked into one float list per mesh;
 * the lists are culled for the camera and again for the light, packed into one shared buffer and
 * drawn by range. Meshes load when a node first names them and keep one index into parallel
 * arrays. The order matters: collecting finds the roads and may add meshes, so it comes before
 * road building and packing, and the shadow pass comes before the scene pass that samples it.
 */
#include "render/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/mesh_renderer.h"
#include "render/road_mesh.h"
#include "render/sunlight.h"
#include "render/world_shaders.h"

namespace render {

namespace {

constexpr int kInstanceFloats = 20;  // a column-major 4x4 matrix, then the tint
// The shadowed ground reaches this far from the camera; the haze hides what lies beyond.
constexpr float kShadowReach = 120;
constexpr float kTallest = 12;  // the highest thing that casts a shadow

void SetVec3(GLint location, engine::Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}

void SetColor(GLint location, engine::Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// glDrawElementsInstanced takes no first instance, so a range is chosen by moving the attribute
// pointers: instance 3 starts at byte 3 * 20 * 4 = 240. Locations 3 to 6 take the matrix columns
// and 7 the tint. The mesh's vertex array and the instance buffer must both be bound, since the
// call records them together.
void PointInstanceAttributes(size_t first) {
    auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    for (int k = 0; k < 5; ++k) {
        auto offset = static_cast<uintptr_t>((first * kInstanceFloats + k * 4) * sizeof(float));
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset));
    }
}

Mat4 CameraViewProjection(const engine::Camera& camera, int width, int height) {
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    return Mat4::Perspective(camera.VerticalFieldOfView(aspect), aspect, 1.0f, 600.0f) *
           Mat4::View(camera.node().WorldPosition(), camera.node().WorldRotation());
}

}  // namespace

WorldRenderer::WorldRenderer()
    : scene_(kSceneVertexShader, kSceneFragmentShader),
      depth_(kDepthVertexShader, kDepthFragmentShader) {
    auto at = [this](const char* name) { return scene_.Uniform(name); };
    // Filled by position, so the names must stay in the order of the struct's fields.
    uniforms_ = {at("viewProjection"), at("lightMatrix"), at("sunDirection"), at("sunColor"),
                 at("skyColor"),       at("bounceColor"), at("hazeColor"),    at("cameraPosition"),
                 at("hazeRange"),      at("shadowMap"),   at("shadowTexel"),  at("shadowsOn")};
    depthLightMatrix_ = depth_.Uniform("lightMatrix");
    glGenBuffers(1, &instanceVbo_);
}

WorldRenderer::~WorldRenderer() {
    for (auto* mesh : {&road_}) {
        glDeleteVertexArrays(1, &mesh->vao);
        glDeleteBuffers(1, &mesh->vbo);
        glDeleteBuffers(1, &mesh->ebo);
    }
    for (auto& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    // Deleting the name 0 is ignored by GL, so buffers that were never made need no check.
    GLuint buffers[] = {sceneColor_, sceneDepth_};
    glDeleteRenderbuffers(2, buffers);
}

void WorldRenderer::SetQuality(const RenderQuality& quality) {
    quality_ = quality;
    // Once the device has failed to give a shadow map, later settings cannot turn shadows back on;
    // the attempt and its error message are not repeated every frame.
    if (noShadowMap_) quality_.shadows = false;
}

void WorldRenderer::EnsureSceneTarget(int width, int height) {
    // Storage is reallocated only when the size changes; the GL names are made once and kept.
    if (sceneWidth_ == width && sceneHeight_ == height) return;
    sceneWidth_ = width;
    sceneHeight_ = height;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The first call for a mesh creates its buffers and records the vertex layout; later calls, as for
// a rebuilt road, only replace the contents and the derived measures.
void WorldRenderer::Upload(GpuMesh& mesh, const MeshData& data) {
    if (!mesh.vao) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ebo);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
        auto stride = static_cast<GLsizei>(MeshData::kFloatsPerVertex * sizeof(float));
        for (int k = 0; k < 2; ++k) {
            // Six floats per vertex are read as two triples: location 0 at byte 0 and location 1
            // at byte 12.
            glVertexAttribPointer(k, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(k * 3) * 4));
            glEnableVertexAttribArray(k);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int k = 3; k < 8; ++k) {
            glEnableVertexAttribArray(k);
            // These attributes advance once per instance instead of once per vertex. Their
            // pointers are left unset here, because PointInstanceAttributes sets them before each
            // draw.
            glVertexAttribDivisor(k, 1);
        }
    }
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so binding that above already brought
    // back mesh.ebo; the array buffer is not part of it and had to be bound by hand.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    auto [low, high] = data.Bounds();
    // Flat things (ground, water, roads) only receive shadows.
    mesh.castsShadow = high.y - low.y > 0.3f;
    // The footprint seen from above, by which SortDraws orders flat meshes.
    mesh.area = (high.x - low.x) * (high.z - low.z);
    mesh.centre = (low + high) * 0.5f;
    // Half the diagonal of the bounding box: a sphere of this radius about the centre holds the
    // whole mesh, which is what the culling tests.
    mesh.radius = (high - low).Length() * 0.5f;
    glBindVertexArray(0);
}

// Loads on first use, within the frame that asks. The slots and the name are registered before
// loading, so a model that fails keeps a valid index and is not read again on the next frame.
int WorldRenderer::MeshIndex(const std::string& name) {
    auto found = meshByName_.find(name);
    if (found != meshByName_.end()) return found->second;
    int index = static_cast<int>(meshes_.size());
    meshes_.emplace_back();
    instances_.emplace_back();
    meshByName_[name] = index;
    std::string base = contentDir_ + "/models/" + name;
    std::string path = std::filesystem::exists(base + ".glb") ? base + ".glb" : base + ".gltf";
    try {
        Upload(meshes_[index], LoadModel(path));
        // The mesh's height class and area are known only after the upload, and an index missing
        // from drawOrder_ is never drawn.
        SortDraws();
    } catch (const std::exception& e) {
        // Every model exists (the start checks it); one that cannot be read leaves its nodes
        // undrawn, said once.
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return index;
}

// Gathers the matrices and tints of a subtree. `parentDrawn` is the motion correction inherited
// from the ancestors, or null if none has one. An inactive or destroyed node returns before its
// children, which hides everything below it.
void WorldRenderer::Collect(const engine::Node& node, const Mat4* parentDrawn) {
    if (!node.ActiveInHierarchy() || node.destroyed()) return;
    Mat4 combined;
    const Mat4* drawn = parentDrawn;
    if (const Mat4* own = motion_->Correction(node)) {
        // The parent's correction stands on the left, so it is applied after the node's own and
        // children move along with a corrected ancestor. `combined` lives until the recursion
        // below returns, so passing its address down is valid.
        combined = parentDrawn ? *parentDrawn * *own : *own;
        drawn = &combined;
    }
    for (const auto& component : node.components()) {
        if (!component->enabled) continue;
        if (auto* mesh = dynamic_cast<const engine::MeshRenderer*>(component.get())) {
            if (mesh->mesh.empty()) continue;
            int index = MeshIndex(mesh->mesh);
            Mat4 model = Mat4::Trs(node.WorldPosition(), node.WorldRotation(),
                                   node.WorldScale().Scaled(mesh->scale));
            if (drawn) model = *drawn * model;
            // Take this reference only after MeshIndex, which may grow instances_ and move its
            // elements.
            auto& out = instances_[index];
            out.insert(out.end(), model.m, model.m + 16);
            // Sixteen matrix floats and four of tint make up kInstanceFloats; the culling steps
            // through the list by that stride.
            out.insert(out.end(), {mesh->tint.r, mesh->tint.g, mesh->tint.b, mesh->tint.a});
        } else if (dynamic_cast<const engine::RoadPath*>(component.get())) {
            roadNodes_.push_back(&node);
        } else if (!atmosphere_) {
            // The first enabled atmosphere in tree order wins. The cast gives null for other
            // components, so the search goes on until one is found.
            atmosphere_ = dynamic_cast<const engine::Atmosphere*>(component.get());
        }
    }
    for (const auto& child : node.children()) Collect(*child, drawn);
}

// Rebuilds the road mesh only when the check sees a change: it compares which roads were
// collected, in their order, and where the first child of each stands.
void WorldRenderer::RefreshRoads() {
    std::vector<engine::Vec3> starts;
    // A road without children adds a zero vector, so the list keeps one entry per road.
    for (const engine::Node* road : roadNodes_)
        starts.push_back(road->ChildCount() ? road->Child(0)->WorldPosition() : engine::Vec3{});
    if (roadNodes_ == builtRoadNodes_ && starts == builtRoadStarts_) return;
    builtRoadNodes_ = roadNodes_;
    builtRoadStarts_ = starts;
    std::vector<std::vector<engine::Vec3>> lanes;
    for (const engine::Node* road : roadNodes_) {
        auto& lane = lanes.emplace_back();
        const auto* path = road->GetComponent<engine::RoadPath>();
        // The lane begins at the last point of the road before it and ends at the first point of
        // the road after, so its line spans the gaps between them. With four points in `from`,
        // Child(3) is taken.
        if (path->from && path->from->ChildCount())
            lane.push_back(path->from->Child(path->from->ChildCount() - 1)->WorldPosition());
        for (size_t i = 0; i < road->ChildCount(); ++i)
            lane.push_back(road->Child(i)->WorldPosition());
        if (path->to && path->to->ChildCount()) lane.push_back(path->to->Child(0)->WorldPosition());
    }
    MeshData surface = BuildRoadMesh(lanes);
    if (surface.vertices.empty()) {
        // Zero indices make DrawRoad skip the mesh; its buffers stay for the next rebuild.
        road_.indexCount = 0;
        return;
    }
    Upload(road_, surface);
    road_.castsShadow = false;
}

void WorldRenderer::EnsureShadowMap() {
    // With shadows off the test stops before Ensure, so no map is requested.
    if (!quality_.shadows || shadows_.Ensure(quality_.shadowMapSize)) return;
    std::fprintf(stderr, "error: no shadow map on this device; drawing without shadows\n");
    quality_.shadows = false;
    noShadowMap_ = true;
}

// An orthographic box along the sun around the ground the camera sees (up to kShadowReach).
Mat4 WorldRenderer::LightMatrix(const engine::Camera& camera, int width, int height) const {
    engine::Vec3 eye = camera.node().WorldPosition();
    std::vector<engine::Vec3> corners;
    // Each of the four screen corners adds a point on the ground and one kTallest above it, eight
    // in all, so the box also holds things as tall as the highest caster.
    for (float px : {0.0f, static_cast<float>(width)})
        for (float py : {0.0f, static_cast<float>(height)}) {
            engine::Ray ray = camera.ScreenPointToRay({px, py, 0});
            float t = kShadowReach;
            // A downward ray meets the ground plane y = 0 at this distance: from a height of 30
            // with a direction y of -0.5, t is 60. Rays near or above the horizon would meet it
            // very far away or not at all, so they keep kShadowReach.
            if (ray.direction.y < -1e-3f) t = std::min(t, -eye.y / ray.direction.y);
            engine::Vec3 ground = eye + ray.direction * t;
            corners.push_back({ground.x, 0, ground.z});
            corners.push_back({ground.x, kTallest, ground.z});
        }
    engine::Vec3 centre;
    for (auto& c : corners) centre = centre + c * (1.0f / static_cast<float>(corners.size()));
    // The view is placed 200 units towards the sun and looks back. As the projection is
    // orthographic, this distance shifts depths but does not change the size of anything in the
    // map.
    Mat4 view = Mat4::LookAlong(centre + kSunDirection * 200.0f, kSunDirection * -1.0f, {0, 0, 1});
    engine::Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (auto& c : corners) {
        engine::Vec3 p = view.TransformPoint(c);
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // The box gets a margin of 2 units on its sides and 40 and 5 along the light, so casters
    // somewhat outside the corner points still fall within it.
    return Mat4::Ortho(low.x - 2, high.x + 2, low.y - 2, high.y + 2, low.z - 40, high.z + 5) * view;
}

// Appends the instances the frustum may show to the shared list and notes each mesh's range. The
// instances of one mesh end up adjacent, which a single instanced draw needs.
void WorldRenderer::GatherInstances(const Frustum& frustum, bool standingOnly,
                                    PassInstances& pass) {
    pass.first.assign(meshes_.size(), 0);
    pass.count.assign(meshes_.size(), 0);
    for (size_t i = 0; i < meshes_.size(); ++i) {
        const GpuMesh& mesh = meshes_[i];
        // Counted in instances, not floats: with 60 floats already packed, the next mesh starts at
        // instance 3.
        pass.first[i] = static_cast<int>(frameInstances_.size() / kInstanceFloats);
        if (!mesh.indexCount || (standingOnly && !mesh.castsShadow)) continue;
        const std::vector<float>& list = instances_[i];
        for (size_t at = 0; at < list.size(); at += kInstanceFloats) {
            Mat4 model;
            std::copy_n(&list[at], 16, model.m);
            // Scaling the radius by the largest axis keeps the sphere around a mesh that is
            // stretched unevenly; it may let a hidden one through but does not cut a visible one.
            if (!frustum.MayShow(model.TransformPoint(mesh.centre),
                                 mesh.radius * model.LargestScale()))
                continue;
            frameInstances_.insert(frameInstances_.end(), &list[at], &list[at] + kInstanceFloats);
            ++pass.count[i];
        }
    }
}

// Packs both passes and the road into one buffer, uploaded once a frame. A null `light` leaves
// shadowPass_ as it was, which is fine because DrawWorld then skips the shadow pass.
void WorldRenderer::UploadInstances(const Mat4& viewProjection, const Mat4* light) {
    frameInstances_.clear();
    GatherInstances(Frustum(viewProjection), false, mainPass_);
    if (light) GatherInstances(Frustum(*light), true, shadowPass_);
    // The road is laid in world coordinates: one instance of its own.
    roadInstance_ = static_cast<int>(frameInstances_.size() / kInstanceFloats);
    Mat4 identity;
    frameInstances_.insert(frameInstances_.end(), identity.m, identity.m + 16);
    frameInstances_.insert(frameInstances_.end(), {1, 1, 1, 1});
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameInstances_.size() * sizeof(float)),
                 frameInstances_.data(), GL_STREAM_DRAW);
}

// One draw call per mesh that has visible instances, limited to standing or flat meshes by
// `standing`. The pass must have been gathered after the last mesh was added, since drawOrder_
// indexes its ranges.
void WorldRenderer::DrawInstances(const PassInstances& pass, bool standing) {
    for (size_t i : drawOrder_) {
        const GpuMesh& mesh = meshes_[i];
        int count = pass.count[i];
        if (!count || mesh.castsShadow != standing) continue;
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        PointInstanceAttributes(static_cast<size_t>(pass.first[i]));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

void WorldRenderer::DrawRoad() {
    if (!road_.indexCount) return;
    glBindVertexArray(road_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    PointInstanceAttributes(static_cast<size_t>(roadInstance_));
    glDrawElementsInstanced(GL_TRIANGLES, road_.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    ++drawCalls_;
    glBindVertexArray(0);
}

// Nearest and smallest first, so that the depth test spares the wide ground most of its
// shading: standing things, then the road, then flat ground from the smallest tile to the
// widest plane.
void WorldRenderer::SortDraws() {
    drawOrder_.clear();
    for (size_t i = 0; i < meshes_.size(); ++i) drawOrder_.push_back(i);
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [this](size_t a, size_t b) {
        const GpuMesh &x = meshes_[a], &y = meshes_[b];
        if (x.castsShadow != y.castsShadow) return x.castsShadow;
        // Two standing meshes compare as equal, and the stable sort leaves them in load order.
        // Flat ones of area 4 and 900 are drawn in that order.
        return !x.castsShadow && x.area < y.area;
    });
}

void WorldRenderer::Draw(engine::Engine& e, int screenWidth, int screenHeight,
                         const NodeMotion& motion) {
    motion_ = &motion;
    if (contentDir_.empty()) contentDir_ = e.resources.contentDir();
    // Below full resolution the world is drawn offscreen, then stretched over the screen.
    bool scaled = quality_.resolutionScale < 1;
    int width = screenWidth, height = screenHeight;
    if (scaled) {
        // Rounded and held to at least one pixel: 1080 at a scale of 0.75 gives 810.
        width = std::max(1, static_cast<int>(std::lround(screenWidth * quality_.resolutionScale)));
        height =
            std::max(1, static_cast<int>(std::lround(screenHeight * quality_.resolutionScale)));
        EnsureSceneTarget(width, height);
    }
    GLuint target = scaled ? sceneFbo_ : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    DrawWorld(e, width, height, target);
    if (!scaled) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied, with linear filtering; the world's depth stays in the offscreen
    // target.
    glBlitFramebuffer(0, 0, width, height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    // Whatever is drawn next goes to the screen at full size again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
}

void WorldRenderer::DrawWorld(engine::Engine& e, int width, int height, GLuint target) {
    drawCalls_ = 0;
    // Only the contents go; the lists stay matched by index to meshes_ and keep their memory for
    // this frame.
    for (auto& list : instances_) list.clear();
    roadNodes_.clear();
    atmosphere_ = nullptr;
    Collect(e.scenes.SceneRoot(), nullptr);
    engine::Atmosphere fallback;
    const engine::Atmosphere& air = atmosphere_ ? *atmosphere_ : fallback;
    glClearColor(air.sky.r, air.sky.g, air.sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine::Camera* camera = e.MainCamera();
    // Without a camera the frame is just the cleared sky.
    if (!camera) return;
    RefreshRoads();

    glEnable(GL_DEPTH_TEST);
    // Takes the engine's screen size, not the target's: the corner rays are cast through screen
    // pixels, and the target may be smaller.
    Mat4 light = LightMatrix(*camera, e.screenWidth, e.screenHeight);
    // Must come before the upload, because a failure turns shadows off and so decides whether the
    // light's instances are packed.
    EnsureShadowMap();
    Mat4 viewProjection = CameraViewProjection(*camera, width, height);
    UploadInstances(viewProjection, quality_.shadows ? &light : nullptr);
    // With shadows off this stays at no texture and the current light; otherwise FinishDrawing
    // supplies both the texture and its matrix.
    ShadowMaps::Sampled sampled{0, &light};
    if (quality_.shadows) {
        shadows_.BeginDrawing(light);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the light, so lit surfaces do not shadow
        // themselves in stripes.
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(depth_.id());
        glUniformMatrix4fv(depthLightMatrix_, 1, GL_FALSE, light.m);
        DrawInstances(shadowPass_, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        sampled = shadows_.FinishDrawing();
    } else {
        shadows_.Forget();
    }
    // The shadow pass draws to a target of its own, so the scene's framebuffer and viewport are
    // set again.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);

    glUseProgram(scene_.id());
    glUniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, viewProjection.m);
    // The matrix comes with the sampled texture instead of being taken from `light`, so lookups
    // match the map they read.
    glUniformMatrix4fv(uniforms_.lightMatrix, 1, GL_FALSE, sampled.light->m);
    SetVec3(uniforms_.sunDirection, kSunDirection);
    SetVec3(uniforms_.sunColor, kSunColor);
    SetColor(uniforms_.skyColor, air.sky);
    SetColor(uniforms_.bounceColor, air.bounce);
    SetColor(uniforms_.hazeColor, air.haze);
    SetVec3(uniforms_.cameraPosition, camera->node().WorldPosition());
    glUniform2f(uniforms_.hazeRange, air.hazeStart, air.hazeEnd);
    glUniform1i(uniforms_.shadowsOn, quality_.shadows ? 1 : 0);
    int mapSize = shadows_.size();
    // The width of one texel in texture coordinates, 1/1024 for a map of 1024; without a map it is
    // 0, which avoids dividing by zero.
    glUniform1f(uniforms_.shadowTexel, mapSize ? 1.0f / static_cast<float>(mapSize) : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sampled.texture);
    glUniform1i(uniforms_.shadowMap, 0);
    DrawInstances(mainPass_, true);
    DrawRoad();
    DrawInstances(mainPass_, false);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Later drawing, such as the interface, is then not hidden by the depths the world left
    // behind.
    glDisable(GL_DEPTH_TEST);
}

}  // namespace render
