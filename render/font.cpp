#include "render/font.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace render {

Font::Font(const std::string& ttfPath) : chars_(96) {
    std::ifstream in(ttfPath, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (data.empty()) throw std::runtime_error("cannot read the font " + ttfPath);
    std::vector<unsigned char> atlas(kAtlasSize * kAtlasSize);
    if (stbtt_BakeFontBitmap(data.data(), 0, kBakedPixels, atlas.data(), kAtlasSize, kAtlasSize, 32,
                             96, chars_.data()) <= 0)
        throw std::runtime_error("the font " + ttfPath + " does not fit its atlas");
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

Font::~Font() {
    glDeleteTextures(1, &texture_);
}

float Font::Width(const std::string& text) const {
    float x = 0, y = 0;
    stbtt_aligned_quad quad;
    for (char c : text) Quad(c, x, y, quad);
    return x;
}

bool Font::Quad(char c, float& x, float& y, stbtt_aligned_quad& quad) const {
    if (c < 32 || c > 126) return false;
    stbtt_GetBakedQuad(chars_.data(), kAtlasSize, kAtlasSize, c - 32, &x, &y, &quad, 1);
    return true;
}

std::string FindSystemFont() {
    for (const char* path :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"})
        if (std::filesystem::is_regular_file(path)) return path;
    return "";
}

}  // namespace render
