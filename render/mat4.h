/*
 * Builds and combines the matrices that take a point from model space through the world and a
 * camera's view to clip space. Products read right to left, so a full chain is projection * view *
 * model. The view spaces here look along +z, and Ortho and Perspective expect that, so the usual
 * OpenGL matrices for a camera looking along -z do not mix with them.
 */
#pragma once
#include <algorithm>

#include "engine/math.h"

namespace render {

// A column-major 4x4 matrix, as OpenGL takes it.
struct Mat4 {
    // Starts as the identity. Element (row, column) lies at column * 4 + row, so the translation
    // is in 12 to 14.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                // Row of `a` times column of `b`: the product applies `b` first, then `a`.
                for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = sum;
            }
        return r;
    }
    // Translation, rotation and scale, applied scale first.
    static Mat4 Trs(engine::Vec3 t, engine::Quat q, engine::Vec3 s) {
        Mat4 r;
        // Each column is where one scaled axis ends up after the rotation, which gives scale first
        // and rotation second without multiplying three matrices.
        engine::Vec3 x = q.Rotate({s.x, 0, 0}), y = q.Rotate({0, s.y, 0}),
                     z = q.Rotate({0, 0, s.z});
        float v[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
        for (int i = 0; i < 16; ++i) r.m[i] = v[i];
        return r;
    }
    // The view of a camera at `position` turned by `rotation`, looking along its +z.
    static Mat4 View(engine::Vec3 position, engine::Quat rotation) {
        engine::Quat inverse = rotation.Inverse();
        engine::Vec3 x = inverse.Rotate({1, 0, 0}), y = inverse.Rotate({0, 1, 0}),
                     z = inverse.Rotate({0, 0, 1});
        // The inverse of moving and then turning the camera: its position is negated and turned
        // back. An unrotated camera at (0, 0, -10) sees the world's origin at z = 10.
        engine::Vec3 t = inverse.Rotate(position * -1.0f);
        Mat4 r;
        float v[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
        for (int i = 0; i < 16; ++i) r.m[i] = v[i];
        return r;
    }
    // Takes w as 1 and leaves out the fourth row, so it suits matrices that move, turn and scale,
    // not a projection that needs a division by w.
    engine::Vec3 TransformPoint(engine::Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // The largest factor by which the matrix stretches a length.
    float LargestScale() const {
        // The column lengths are the absolute scales of a matrix made by Trs: a scale of (1, 3, 2)
        // gives 3, whatever the rotation.
        float largest = 0;
        for (int c = 0; c < 3; ++c)
            largest =
                std::max(largest, engine::Vec3{m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}.Length());
        return largest;
    }
    // The view from `eye` along `forward` (+z of the view space), `up` roughly above.
    static Mat4 LookAlong(engine::Vec3 eye, engine::Vec3 forward, engine::Vec3 up) {
        engine::Vec3 z = forward.Normalized();
        // The order of the cross products matters: forward (0, 0, 1) and up (0, 1, 0) give x = (1,
        // 0, 0). If `up` is parallel to `forward`, the product is zero and there is no sideways
        // axis.
        engine::Vec3 x = up.Cross(z).Normalized();
        engine::Vec3 y = z.Cross(x);
        Mat4 r;
        // The axes lie in the rows, which is the inverse of the rotation, and the last column
        // brings `eye` to the origin.
        float v[16] = {x.x,
                       y.x,
                       z.x,
                       0,
                       x.y,
                       y.y,
                       z.y,
                       0,
                       x.z,
                       y.z,
                       z.z,
                       0,
                       -(x.x * eye.x + x.y * eye.y + x.z * eye.z),
                       -(y.x * eye.x + y.y * eye.y + y.z * eye.z),
                       -(z.x * eye.x + z.y * eye.y + z.z * eye.z),
                       1};
        for (int i = 0; i < 16; ++i) r.m[i] = v[i];
        return r;
    }
    // An orthographic box of a view space with +z forward, mapped to the clip cube.
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearPlane,
                      float farPlane) {
        Mat4 r;
        // Each pair of bounds must differ, as it is divided by. With near 1 and far 11, depth 1
        // becomes 0.2 - 1.2 = -1 and depth 11 becomes 2.2 - 1.2 = 1.
        float v[16] = {2 / (right - left),
                       0,
                       0,
                       0,
                       0,
                       2 / (top - bottom),
                       0,
                       0,
                       0,
                       0,
                       2 / (farPlane - nearPlane),
                       0,
                       -(right + left) / (right - left),
                       -(top + bottom) / (top - bottom),
                       -(farPlane + nearPlane) / (farPlane - nearPlane),
                       1};
        for (int i = 0; i < 16; ++i) r.m[i] = v[i];
        return r;
    }
    // Perspective for a view space with +z forward; vertical field of view in degrees.
    static Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
        // Dividing by 360 instead of 180 halves the angle as well: 90 degrees give tan 45, so f is
        // 1.
        float f = 1.0f / std::tan(fovDegrees * 3.14159265f / 360.0f);
        Mat4 r;
        // The lone 1 copies the view depth into w, so the later division shrinks what is far. With
        // near 1 and far 3 the depth terms are 2 and -3: depth 1 gives -1 / 1 = -1 and depth 3
        // gives 3 / 3 = 1.
        float v[16] = {f / aspect,
                       0,
                       0,
                       0,
                       0,
                       f,
                       0,
                       0,
                       0,
                       0,
                       (farPlane + nearPlane) / (farPlane - nearPlane),
                       1,
                       0,
                       0,
                       -2 * farPlane * nearPlane / (farPlane - nearPlane),
                       0};
        for (int i = 0; i < 16; ++i) r.m[i] = v[i];
        return r;
    }
};

}  // namespace render
