#pragma once
#include <cmath>

#include "engine/math.h"
#include "render/mat4.h"

namespace render {

// The volume a view-projection matrix keeps on screen, as six planes. Used to leave out
// instances that the pass would clip away whole.
class Frustum {
  public:
    explicit Frustum(const Mat4& clip) {
        auto row = [&](int r, int c) { return clip.m[c * 4 + r]; };
        for (int i = 0; i < 6; ++i) {
            int axis = i / 2;
            float sign = i % 2 == 0 ? 1.0f : -1.0f;
            float p[4];
            for (int c = 0; c < 4; ++c) p[c] = row(3, c) + sign * row(axis, c);
            float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (length > 0)
                for (float& v : p) v /= length;
            planes_[i] = {{p[0], p[1], p[2]}, p[3]};
        }
    }

    // False only when the sphere lies wholly outside one of the planes.
    bool MayShow(engine::Vec3 centre, float radius) const {
        for (const Plane& plane : planes_)
            if (plane.normal.Dot(centre) + plane.offset < -radius) return false;
        return true;
    }

  private:
    struct Plane {
        engine::Vec3 normal;
        float offset = 0;
    };
    Plane planes_[6];
};

}  // namespace render
