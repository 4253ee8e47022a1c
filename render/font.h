#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include <stb/stb_truetype.h>

namespace render {

// A TrueType font baked once into a texture for the printable ASCII characters.
class Font {
  public:
    static constexpr float kBakedPixels = 32;

    explicit Font(const std::string& ttfPath);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    GLuint texture() const { return texture_; }
    // Width of `text` in pixels at the baked size.
    float Width(const std::string& text) const;
    // The textured quad of one character at the pen position, advancing the pen.
    bool Quad(char c, float& x, float& y, stbtt_aligned_quad& quad) const;

  private:
    static constexpr int kAtlasSize = 512;
    std::vector<stbtt_bakedchar> chars_;
    GLuint texture_ = 0;
};

// The first font file found among the usual system places, or empty.
std::string FindSystemFont();

}  // namespace render
