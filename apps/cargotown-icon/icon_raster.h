#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace icon {

// A square picture drawn at `samples` x `samples` points a pixel, so that edges come out
// smooth at every icon size: flat-coloured triangles over a depth buffer, discs, and what is
// left uncovered stays transparent.
class Raster {
  public:
    Raster(int size, int samples);
    // Side of the sample grid; shapes are given in its coordinates (y down).
    int Side() const { return side_; }
    // Fills the triangle where it lies nearer than what is drawn (`depth`: larger is nearer).
    void Triangle(const engine::Vec3 (&points)[3], engine::Color color);
    // Fills the disc behind everything; only rows from `fromY` to `toY` (sample rows).
    void Disc(float cx, float cy, float radius, float fromY, float toY, engine::Color color);
    // The pixels, straight (not premultiplied) RGBA, rows top to bottom.
    std::vector<uint8_t> Pixels() const;

  private:
    int size_, samples_, side_;
    std::vector<engine::Color> colors_;  // a = 0 where nothing is drawn
    std::vector<float> depth_;
};

}  // namespace icon
