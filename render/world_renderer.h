#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/atmosphere.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "render/frustum.h"
#include "render/gl_program.h"
#include "render/mat4.h"
#include "render/model.h"
#include "render/node_motion.h"
#include "render/quality.h"
#include "render/shadow_maps.h"

namespace render {

// Draws the 3D world of a scene: every MeshRenderer on an active node, instanced by mesh, and
// the road surface laid along the RoadPath nodes, lit by the sun with a shadow map under the
// scene's Atmosphere. Models are read from the content's models folder on first use.
class WorldRenderer {
  public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;
    // Clears the frame to the sky and draws the world seen through the main camera, its nodes
    // moved as `motion` draws them.
    void Draw(engine::Engine& engine, int width, int height, const NodeMotion& motion);
    // Draw calls of the last frame, both passes.
    int drawCalls() const { return drawCalls_; }
    // Draws from the next frame on with `quality` (shadows off where the device has none).
    void SetQuality(const RenderQuality& quality);
    // Frames follow each other in real time: shadows may trail the world by one frame so that
    // the world pass need not wait for them. Off, each frame is exact (scripts, tests).
    void SetContinuousPlay(bool on) { shadows_.SetContinuous(on); }

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        bool castsShadow = true;  // stands up from the ground; flat things only receive
        float area = 0;           // of its footprint on the ground
        engine::Vec3 centre;      // of a sphere around the model, in its own space
        float radius = 0;
    };
    // Per mesh, where the instances a pass may see start in the frame's buffer, and how many.
    struct PassInstances {
        std::vector<int> first, count;
    };
    struct SceneUniforms {
        GLint viewProjection, lightMatrix, sunDirection, sunColor, skyColor, bounceColor, hazeColor,
            cameraPosition, hazeRange, shadowMap, shadowTexel, shadowsOn;
    };

    int MeshIndex(const std::string& name);
    void Upload(GpuMesh& mesh, const MeshData& data);
    // `drawn` takes simulated world transforms to drawn ones (a parent's motion); null when
    // they are the same.
    void Collect(const engine::Node& node, const Mat4* drawn);
    void RefreshRoads();
    void EnsureShadowMap();
    // The offscreen target of a world drawn below the screen's resolution.
    void EnsureSceneTarget(int width, int height);
    Mat4 LightMatrix(const engine::Camera& camera, int width, int height) const;
    // Appends to the frame's buffer the instances of the meshes (only the standing ones, or
    // all) that may show inside `frustum`.
    void GatherInstances(const Frustum& frustum, bool standingOnly, PassInstances& pass);
    // One buffer for the frame: the main pass's instances, the shadow pass's when `light` is
    // given, and the road's.
    void UploadInstances(const Mat4& viewProjection, const Mat4* light);
    // The meshes that stand up from the ground, or the flat ones.
    void DrawInstances(const PassInstances& pass, bool standing);
    void DrawRoad();
    void SortDraws();
    // Both passes into `target` (0: the screen) of `width` x `height` pixels.
    void DrawWorld(engine::Engine& engine, int width, int height, GLuint target);

    GlProgram scene_, depth_;
    SceneUniforms uniforms_{};
    GLint depthLightMatrix_ = -1;
    std::string contentDir_;
    RenderQuality quality_;
    const NodeMotion* motion_ = nullptr;  // of the frame being drawn
    std::vector<GpuMesh> meshes_;
    std::unordered_map<std::string, int> meshByName_;
    std::vector<std::vector<float>> instances_;  // per mesh: model matrix and tint
    std::vector<float> frameInstances_;
    PassInstances mainPass_, shadowPass_;
    int roadInstance_ = 0;
    std::vector<size_t> drawOrder_;
    GLuint instanceVbo_ = 0;
    GpuMesh road_;
    std::vector<const engine::Node*> roadNodes_, builtRoadNodes_;
    std::vector<engine::Vec3> builtRoadStarts_;
    const engine::Atmosphere* atmosphere_ = nullptr;
    ShadowMaps shadows_;
    bool noShadowMap_ = false;  // the device cannot render one
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    int drawCalls_ = 0;
};

}  // namespace render
