/*
 * Loads and saves pictures through stb and compares them pixel by pixel. Pixels are packed RGB
 * rows without padding, so pixel (x, y) starts at byte (y * width + x) * 3. Compare and
 * DifferenceImage share one distance measure, so the red marks match the count for pictures of
 * equal size.
 */
#include "tests/support/picture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace testing_support {

namespace {
// The largest channel gap, not the sum: (10, 20, 30) against (12, 15, 30) gives 5.
int Distance(const unsigned char* a, const unsigned char* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}
}  // namespace

Picture LoadPicture(const std::string& path) {
    Picture picture;
    int channels = 0;
    // The final 3 makes stb convert to RGB whatever the file holds, which the size computed below
    // relies on.
    unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return {};
    picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

bool SavePicture(const std::string& path, const Picture& picture) {
    // A bare file name has an empty parent, so an error here must not stop the write; a folder
    // that is really missing makes the write fail instead.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return stbi_write_png(path.c_str(), picture.width, picture.height, 3, picture.rgb.data(),
                          picture.width * 3) != 0;
}

Picture HalfSize(const Picture& in) {
    Picture out;
    // An odd last column or row is dropped: a width of 5 gives 2.
    out.width = in.width / 2;
    out.height = in.height / 2;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int dx, int dy) {
                    return in
                        .rgb[(static_cast<size_t>(2 * y + dy) * in.width + 2 * x + dx) * 3 + c];
                };
                // Adding 2 before dividing rounds to nearest: 1, 1, 2, 2 gives 8 / 4 = 2.
                out.rgb[(static_cast<size_t>(y) * out.width + x) * 3 + c] =
                    static_cast<unsigned char>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
            }
    return out;
}

PictureDifference Compare(const Picture& a, const Picture& b, int tolerance) {
    PictureDifference difference;
    difference.total = std::max(a.width * a.height, b.width * b.height);
    // Pictures of different sizes have no matching pixels, so all count as differing and Share()
    // is 1.
    if (a.width != b.width || a.height != b.height) {
        difference.differing = difference.total;
        return difference;
    }
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        difference.differing += Distance(&a.rgb[i], &b.rgb[i]) > tolerance;
    return difference;
}

Picture DifferenceImage(const Picture& reference, const Picture& picture, int tolerance) {
    Picture out;
    out.width = reference.width * 3;
    out.height = reference.height;
    out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
    bool sameSize = picture.width == reference.width && picture.height == reference.height;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) {
            size_t i = (static_cast<size_t>(y) * reference.width + x) * 3;
            unsigned char* row = &out.rgb[static_cast<size_t>(y) * out.width * 3];
            std::copy_n(&reference.rgb[i], 3, row + x * 3);
            // With different sizes the index would not fit the picture, so the middle panel stays
            // black and the right one turns wholly red.
            if (sameSize) std::copy_n(&picture.rgb[i], 3, row + (reference.width + x) * 3);
            unsigned char* mark = row + (2 * reference.width + x) * 3;
            bool differs = !sameSize || Distance(&reference.rgb[i], &picture.rgb[i]) > tolerance;
            // Matching pixels are squeezed into 160 to 223, keeping the scene faintly visible
            // behind the red.
            for (int c = 0; c < 3; ++c)
                mark[c] = differs ? (c == 0 ? 255 : 0)
                                  : static_cast<unsigned char>(160 + reference.rgb[i + c] / 4);
        }
    return out;
}

}  // namespace testing_support
