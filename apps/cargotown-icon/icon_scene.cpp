#include "apps/cargotown-icon/icon_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "apps/cargotown-icon/icon_raster.h"
#include "render/model.h"
#include "render/sunlight.h"

namespace icon {

namespace {

using engine::Color;
using engine::Vec3;

// The first place's atmosphere (its hemisphere light) and the roads' asphalt and kerb.
constexpr Color kSky{0.6196f, 0.8275f, 0.9412f, 1}, kBounce{0.7843f, 0.6902f, 0.4392f, 1};
constexpr Color kAsphalt{0.235f, 0.25f, 0.282f, 1}, kKerb{0.847f, 0.831f, 0.8f, 1};
constexpr Color kGoods{0.7216f, 0.3137f, 0.2275f, 1};  // a load of bricks
// Where the load sits on the truck's bed, as the truck's prefab places it.
constexpr Vec3 kLoadOffset{0, 0.55f, -0.38f};
constexpr float kPi = 3.14159265f;
constexpr float kYaw = -135 * kPi / 180;  // the cab toward the viewer, on the left
constexpr float kPitch = 30 * kPi / 180;  // looking down

struct Face {
    Vec3 points[3];
    Color color;
};

Vec3 Turned(Vec3 p) {
    float c = std::cos(kYaw), s = std::sin(kYaw);
    return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

void AddFaces(const render::MeshData& mesh, Vec3 offset, Color tint, std::vector<Face>& out) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Face face;
        float r = 0, g = 0, b = 0;
        for (int k = 0; k < 3; ++k) {
            uint32_t index = mesh.indices[i + k];
            face.points[k] = Turned(mesh.Position(index) + offset);
            const float* v = &mesh.vertices[index * render::MeshData::kFloatsPerVertex];
            r += v[3] / 3;
            g += v[4] / 3;
            b += v[5] / 3;
        }
        face.color = {r * tint.r, g * tint.g, b * tint.b, 1};
        out.push_back(face);
    }
}

// The world's flat shading: the face's normal toward the viewer, sun and hemisphere light.
Color Lit(const Face& face, Vec3 toViewer) {
    const Vec3* p = face.points;
    Vec3 n = (p[1] - p[0]).Cross(p[2] - p[0]).Normalized();
    if (n.Dot(toViewer) < 0) n = n * -1;
    float sun = std::max(n.Dot(render::kSunDirection), 0.0f);
    float up = n.y * 0.5f + 0.5f;
    auto channel = [&](float base, float bounce, float sky, float sunColor) {
        float ambient = bounce + (sky - bounce) * up;
        return base * (ambient * 0.6f + sunColor * 0.7f * sun);
    };
    const Vec3& s = render::kSunColor;
    return {channel(face.color.r, kBounce.r, kSky.r, s.x),
            channel(face.color.g, kBounce.g, kSky.g, s.y),
            channel(face.color.b, kBounce.b, kSky.b, s.z), 1};
}

}  // namespace

std::vector<uint8_t> DrawIcon(const std::string& contentDir, int size) {
    std::vector<Face> faces;
    AddFaces(render::LoadModel(contentDir + "/models/truck_office.glb"), {}, {1, 1, 1, 1}, faces);
    AddFaces(render::LoadModel(contentDir + "/models/cargo.glb"), kLoadOffset, kGoods, faces);

    // An orthographic view: x to the right, `up` up the picture, `toViewer` out of it.
    Vec3 up{0, std::cos(kPitch), std::sin(kPitch)};
    Vec3 toViewer{0, std::sin(kPitch), -std::cos(kPitch)};
    float inf = std::numeric_limits<float>::infinity();
    float minX = inf, maxX = -inf, minY = inf, maxY = -inf;
    for (const Face& face : faces) {
        for (const Vec3& p : face.points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.Dot(up));
            maxY = std::max(maxY, p.Dot(up));
        }
    }

    // Small icons take more samples a pixel: their edges carry most of what they show.
    Raster raster(size, std::max(4, 128 / size));
    auto side = static_cast<float>(raster.Side());
    float scale = side * 0.76f / std::max(maxX - minX, maxY - minY);
    float centre = side / 2, radius = side * 0.47f, road = side * 0.64f;
    for (const Face& face : faces) {
        Vec3 points[3];
        for (int k = 0; k < 3; ++k) {
            const Vec3& p = face.points[k];
            points[k] = {centre + (p.x - (minX + maxX) / 2) * scale,
                         side * 0.88f - (p.Dot(up) - minY) * scale, p.Dot(toViewer)};
        }
        raster.Triangle(points, Lit(face, toViewer));
    }
    raster.Disc(centre, centre, radius, 0, road, kSky);
    raster.Disc(centre, centre, radius, road, road + side * 0.03f, kKerb);
    raster.Disc(centre, centre, radius, road + side * 0.03f, side, kAsphalt);
    return raster.Pixels();
}

}  // namespace icon
