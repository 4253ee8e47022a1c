#pragma once
#include <GLES3/gl3.h>

#include "render/mat4.h"

namespace render {

// The sun's depth maps. In continuous play each frame draws a new map while the world pass
// samples the one the frame before drew, so the world pass never waits for this frame's
// shadows to be drawn; shadows then trail the world by one frame. Otherwise a frame samples
// the map it has just drawn, exactly.
class ShadowMaps {
  public:
    ShadowMaps() = default;
    ~ShadowMaps();
    ShadowMaps(const ShadowMaps&) = delete;
    ShadowMaps& operator=(const ShadowMaps&) = delete;

    // Maps `size` texels square; false when the device cannot draw into one.
    bool Ensure(int size);
    // Continuous play on or off; a change forgets what was drawn before it.
    void SetContinuous(bool on);
    // A frame drawn without shadows: the maps no longer show the world.
    void Forget();

    // Binds a map cleared for this frame's shadows, seen through `light`, as the target.
    void BeginDrawing(const Mat4& light);
    // The map the world pass samples, and the light it was drawn with; call after drawing.
    struct Sampled {
        GLuint texture;
        const Mat4* light;
    };
    Sampled FinishDrawing();

    int size() const { return size_; }

  private:
    struct Map {
        GLuint texture = 0, fbo = 0;
        Mat4 light;
        bool drawn = false;
    };
    // Gives `map` a depth texture of the current size; false when it cannot be drawn into.
    bool Allocate(Map& map);

    Map maps_[2];
    int newest_ = 0;   // the last one drawn
    int drawing_ = 0;  // the one this frame draws into
    int size_ = 0;
    bool continuous_ = false;
};

}  // namespace render
