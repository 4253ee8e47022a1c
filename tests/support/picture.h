#pragma once
#include <string>
#include <vector>

namespace testing_support {

// An RGB picture read from or written to PNG.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool empty() const { return rgb.empty(); }
};

// The picture in a PNG file; empty when it cannot be read.
Picture LoadPicture(const std::string& path);
// Writes the picture as a PNG, making its folder; false on failure.
bool SavePicture(const std::string& path, const Picture& picture);
// Half the width and height, each pixel the average of the four it covers.
Picture HalfSize(const Picture& picture);

// How far two pictures of one size are apart: the pixels whose largest channel difference
// exceeds `tolerance`, out of all.
struct PictureDifference {
    int differing = 0, total = 0;
    double Share() const { return total ? static_cast<double>(differing) / total : 1; }
};
PictureDifference Compare(const Picture& a, const Picture& b, int tolerance);
// The reference, the picture and their differences side by side, the differing pixels red
// over a faded copy of the reference.
Picture DifferenceImage(const Picture& reference, const Picture& picture, int tolerance);

}  // namespace testing_support
