#include <gtest/gtest.h>

#include <cmath>

#include "render/road_mesh.h"

namespace {

struct RoadCase {
    const char* what;
    std::vector<std::vector<engine::Vec3>> lanes;
    bool centreLine;
    float lineZ;  // where the dashes lie across the road, when there are any
};

// The dashed line appears only between two lanes that run side by side in opposite
// directions, halfway between them.
TEST(RoadMeshTest, ACentreLineOnlyBetweenOppositeLanes) {
    const std::vector<RoadCase> cases = {
        {"a lane alone", {{{0, 0, 0}, {20, 0, 0}}}, false, 0},
        {"opposite lanes 1.5 apart",
         {{{0, 0, 0}, {20, 0, 0}}, {{20, 0, 1.5f}, {0, 0, 1.5f}}},
         true,
         0.75f},
        {"lanes the same way", {{{0, 0, 0}, {20, 0, 0}}, {{0, 0, 1.5f}, {20, 0, 1.5f}}}, false, 0},
        {"opposite lanes too far apart",
         {{{0, 0, 0}, {20, 0, 0}}, {{20, 0, 6}, {0, 0, 6}}},
         false,
         0},
    };
    for (const auto& c : cases) {
        render::MeshData mesh = render::BuildRoadMesh(c.lanes);
        ASSERT_GT(mesh.indices.size(), 0u) << c.what;
        float highest = 0;
        for (uint32_t i = 0; i < mesh.VertexCount(); ++i)
            highest = std::max(highest, mesh.Position(i).y);
        int dashVertices = 0;
        for (uint32_t i = 0; i < mesh.VertexCount(); ++i) {
            engine::Vec3 p = mesh.Position(i);
            if (!c.centreLine || p.y < highest) continue;
            ++dashVertices;
            EXPECT_NEAR(p.z, c.lineZ, 0.1f) << c.what;
        }
        if (c.centreLine)
            EXPECT_GT(dashVertices, 6 * 8) << c.what << ": expected a dashed line";
        else
            EXPECT_LT(highest, 0.045f) << c.what << ": no line expected";
    }
}

// A corner is joined by a round patch: a point off both straight strips but within the road's
// half width of the corner is covered.
TEST(RoadMeshTest, CornersAreRounded) {
    render::MeshData mesh = render::BuildRoadMesh({{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}});
    engine::Vec3 outside{10.9f, 0, -0.9f};  // beyond both strips' ends, 1.27 from the corner
    bool covered = false;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        auto at = [&](size_t k) {
            engine::Vec3 p = mesh.Position(mesh.indices[t + k]);
            return engine::Vec3{p.x, 0, p.z};
        };
        engine::Vec3 a = at(0), b = at(1), c = at(2);
        auto side = [&](engine::Vec3 p, engine::Vec3 q) {
            return (q.x - p.x) * (outside.z - p.z) - (q.z - p.z) * (outside.x - p.x);
        };
        float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) covered = true;
    }
    EXPECT_TRUE(covered);
}

}  // namespace
