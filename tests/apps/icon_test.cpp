#include <gtest/gtest.h>

#include "apps/cargotown-icon/icon_scene.h"
#include "engine/build_paths.h"

namespace {

// The icon at the smallest theme size and a large one: a round badge on a transparent square,
// with the truck's green cab and its red load inside it and smooth (partly covered) edges.
TEST(IconTest, TheTruckIsDrawnInsideATransparentSquare) {
    for (int size : {16, 128}) {
        std::vector<uint8_t> pixels = icon::DrawIcon(engine::build_paths::ContentDir(), size);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size * size * 4));
        auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * size + x) * 4]; };
        EXPECT_EQ(at(0, 0)[3], 0) << size;
        EXPECT_EQ(at(size - 1, size - 1)[3], 0) << size;
        EXPECT_EQ(at(size / 2, size / 2)[3], 255) << size;
        int green = 0, red = 0, edge = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const uint8_t* p = at(x, y);
                if (p[3] > 0 && p[3] < 255) ++edge;
                if (p[3] < 255) continue;
                green += p[1] > p[0] + 40 && p[1] > p[2] + 40;
                red += p[0] > p[1] + 40 && p[0] > p[2] + 40;
            }
        }
        EXPECT_GT(green, size * size / 50) << size;
        EXPECT_GT(red, size * size / 200) << size;
        EXPECT_GT(edge, size) << size;
    }
}

}  // namespace
