/*
 * Reads the bound framebuffer back from GL, turns its rows over and writes them as an RGBA PNG; it
 * needs a current GL context.
 */
#include "render/screenshot.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

#include <stb/stb_image_write.h>

namespace render {

bool SaveScreenshot(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    // Rows are packed without padding, as the buffer size and the row copies below assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; PNG rows top to bottom.
    std::vector<unsigned char> flipped(pixels.size());
    size_t row = static_cast<size_t>(width) * 4;
    // With a height of 3, output row 0 comes from GL row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<long>(row * (height - 1 - y)), row,
                    flipped.begin() + static_cast<long>(row * y));
    return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) !=
           0;
}

}  // namespace render
