/*
 * Builds one coloured mesh for all roads from flat strips along the lane segments and discs at
 * their points. BuildRoadMesh first flattens the lanes into segments and joins, then lays kerb,
 * asphalt and centre dashes at rising heights. Opposite picks the segment pairs that share a road,
 * and Dashes marks the line midway between them.
 */
#include "render/road_mesh.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The kerb shows as a 0.25 wide border on each side of the asphalt.
constexpr float kAsphaltHalfWidth = 1.25f, kKerbHalfWidth = 1.5f;
// The layers need different heights: at equal ones they would lie in the same plane and flicker
// against each other.
constexpr float kAsphaltY = 0.035f, kKerbY = 0.02f, kDashY = 0.05f;
constexpr float kDashLength = 0.9f, kDashGap = 0.8f, kDashHalfWidth = 0.08f;
// Lanes this far apart (centre to centre) and opposite in direction share one road.
constexpr float kPairMin = 0.8f, kPairMax = 2.6f;
constexpr int kJoinSides = 12;

const engine::Color kAsphalt{0.235f, 0.25f, 0.282f, 1}, kKerb{0.847f, 0.831f, 0.8f, 1},
    kDash{0.957f, 0.945f, 0.918f, 1};

struct Segment {
    engine::Vec3 a, b;
};

// Input heights are dropped, so the road lies on the plane y = 0 plus each layer's lift.
engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

// The corners must follow each other around the quad, as it is split along the diagonal from a to
// c.
void GroundQuad(MeshData& out, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d,
                engine::Color color) {
    out.AddTriangle(a, b, c, color);
    out.AddTriangle(a, c, d, color);
}

void Strip(MeshData& out, engine::Vec3 a, engine::Vec3 b, float halfWidth, float y,
           engine::Color color) {
    engine::Vec3 along = (b - a).Normalized();
    // This is the direction turned by a quarter in the ground plane: a strip along +z gets its
    // side along +x.
    engine::Vec3 side = engine::Vec3{along.z, 0, -along.x} * halfWidth;
    engine::Vec3 lift{0, y, 0};
    GroundQuad(out, a - side + lift, b - side + lift, b + side + lift, a + side + lift, color);
}

void Disc(MeshData& out, engine::Vec3 centre, float radius, float y, engine::Color color) {
    engine::Vec3 c = centre + engine::Vec3{0, y, 0};
    for (int i = 0; i < kJoinSides; ++i) {
        float a0 = 6.2831853f * static_cast<float>(i) / kJoinSides;
        float a1 = 6.2831853f * static_cast<float>(i + 1) / kJoinSides;
        engine::Vec3 p0 = c + engine::Vec3{std::cos(a0), 0, std::sin(a0)} * radius;
        engine::Vec3 p1 = c + engine::Vec3{std::cos(a1), 0, std::sin(a1)} * radius;
        out.AddTriangle(c, p0, p1, color);
    }
}

// The dashes between segment `s` and an opposite lane `other`, drawn along their overlap.
void Dashes(MeshData& out, const Segment& s, const Segment& other) {
    engine::Vec3 along = (s.b - s.a).Normalized();
    float length = (s.b - s.a).Length();
    // The other lane's ends are projected onto this segment and clamped to it. Opposite lanes
    // usually come out reversed, hence the swap; without overlap both land on the same end and no
    // dash fits.
    float t0 = std::clamp(along.Dot(other.a - s.a), 0.0f, length);
    float t1 = std::clamp(along.Dot(other.b - s.a), 0.0f, length);
    if (t0 > t1) std::swap(t0, t1);
    engine::Vec3 toOther = other.a - s.a;
    // Only the part across the road is kept, and half of it leads to the middle between the lanes.
    engine::Vec3 offset = (toOther - along * along.Dot(toOther)) * 0.5f;
    // Only whole dashes are drawn: an overlap of 10 gets six, starting at 0.4 and then every 1.7,
    // the last ending at 9.8.
    for (float t = t0 + kDashGap / 2; t + kDashLength <= t1; t += kDashLength + kDashGap)
        Strip(out, s.a + along * t + offset, s.a + along * (t + kDashLength) + offset,
              kDashHalfWidth, kDashY, kDash);
}

bool Opposite(const Segment& s, const Segment& other) {
    engine::Vec3 d = (s.b - s.a).Normalized(), e = (other.b - other.a).Normalized();
    // Accepts directions within about 18 degrees of exactly opposite.
    if (d.Dot(e) > -0.95f) return false;
    engine::Vec3 toOther = other.a - s.a;
    // The distance is measured across this segment from the other's first point; whether the two
    // overlap lengthwise is left to Dashes.
    float apart = (toOther - d * d.Dot(toOther)).Length();
    return apart >= kPairMin && apart <= kPairMax;
}

}  // namespace

MeshData BuildRoadMesh(const std::vector<std::vector<engine::Vec3>>& lanes) {
    std::vector<Segment> segments;
    std::vector<engine::Vec3> joins;
    for (const auto& lane : lanes)
        for (size_t i = 0; i < lane.size(); ++i) {
            // Every point gets a disc, even that of a lane with a single point, while nearly
            // coincident points get no strip between them.
            joins.push_back(Flat(lane[i]));
            if (i > 0 && (lane[i] - lane[i - 1]).Length() > 1e-3f)
                segments.push_back({Flat(lane[i - 1]), Flat(lane[i])});
        }
    MeshData out;
    // All kerbs lie below all asphalt, so where lanes meet or run close together, one lane's
    // asphalt hides the other's kerb.
    for (const auto& s : segments) Strip(out, s.a, s.b, kKerbHalfWidth, kKerbY, kKerb);
    for (const auto& p : joins) Disc(out, p, kKerbHalfWidth, kKerbY, kKerb);
    for (const auto& s : segments) Strip(out, s.a, s.b, kAsphaltHalfWidth, kAsphaltY, kAsphalt);
    for (const auto& p : joins) Disc(out, p, kAsphaltHalfWidth, kAsphaltY, kAsphalt);
    // Each pair of opposite lanes gets one line: drawn from the earlier segment only.
    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i + 1; j < segments.size(); ++j)
            if (Opposite(segments[i], segments[j])) Dashes(out, segments[i], segments[j]);
    return out;
}

}  // namespace render
