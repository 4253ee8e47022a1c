/*
 * Fills a grid of samples with flat shapes, then averages it down to bytes. Triangles compete by
 * depth, while a disc leaves the depths alone and takes only samples whose alpha is still 0. So
 * callers draw triangles first, then discs, and call Pixels last.
 */
#include "apps/cargotown-icon/icon_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace icon {

namespace {

// Twice the signed area of a, b and (x, y): 16 for (0,0), (4,0), (0,4), and 0 on the line through
// a and b.
float Edge(engine::Vec3 a, engine::Vec3 b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

// Members initialise in declaration order: side_ sizes colors_, and colors_ sizes depth_.
Raster::Raster(int size, int samples)
    : size_(size),
      samples_(samples),
      side_(size * samples),
      colors_(static_cast<size_t>(side_) * side_, engine::Color{0, 0, 0, 0}),
      depth_(colors_.size(), -std::numeric_limits<float>::infinity()) {}

void Raster::Triangle(const engine::Vec3 (&p)[3], engine::Color color) {
    float area = Edge(p[0], p[1], p[2].x, p[2].y);
    // Points on one line cover nothing, and the weights would divide by zero.
    if (area == 0) return;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    int x1 = std::min(side_ - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    int y1 = std::min(side_ - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Barycentric weights; the sign of the area makes either winding fill.
            float w0 = Edge(p[1], p[2], px, py) / area;
            float w1 = Edge(p[2], p[0], px, py) / area;
            float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
            size_t at = static_cast<size_t>(y) * side_ + x;
            // On equal depth the earlier triangle stays, which settles samples on a shared edge.
            if (z <= depth_[at]) continue;
            depth_[at] = z;
            colors_[at] = color;
        }
    }
}

void Raster::Disc(float cx, float cy, float radius, float fromY, float toY, engine::Color color) {
    // Both bounds are truncated alike, so adjoining bands neither gap nor overlap: one ending at
    // 81.92 stops after row 80, the next starts at 81.
    for (int y = std::max(0, static_cast<int>(fromY)); y < std::min(side_, static_cast<int>(toY));
         ++y) {
        for (int x = 0; x < side_; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            size_t at = static_cast<size_t>(y) * side_ + x;
            if (dx * dx + dy * dy <= radius * radius && colors_[at].a == 0) colors_[at] = color;
        }
    }
}

std::vector<uint8_t> Raster::Pixels() const {
    std::vector<uint8_t> out(static_cast<size_t>(size_) * size_ * 4);
    float perPixel = static_cast<float>(samples_ * samples_);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            // The box filter averages colour weighted by coverage, so edges do not darken.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples_; ++sy) {
                for (int sx = 0; sx < samples_; ++sx) {
                    const engine::Color& c =
                        colors_[static_cast<size_t>(y * samples_ + sy) * side_ + x * samples_ + sx];
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* px = &out[(static_cast<size_t>(y) * size_ + x) * 4];
            // Without coverage the sums are 0, and dividing by 1 avoids 0/0. With 4 of 16 samples
            // opaque red, r and a are 4, giving red 255 and alpha 64.
            float cover = a > 0 ? a : 1;
            px[0] = Byte(r / cover);
            px[1] = Byte(g / cover);
            px[2] = Byte(b / cover);
            px[3] = Byte(a / perPixel);
        }
    }
    return out;
}

}  // namespace icon
