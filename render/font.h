#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>
#include <vector>

#include <stb/stb_truetype.h>

namespace render {

// A TrueType font packed once into a texture for a set of code points, at one size. Made with
// `texture` false it only measures, and needs no GL context.
class Font {
  public:
    Font(const std::string& ttfPath, float bakedPixels, const std::vector<int>& codePoints,
         bool texture = true);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float bakedPixels() const { return bakedPixels_; }
    GLuint texture() const { return texture_; }
    bool Has(int codePoint) const { return glyphs_.count(codePoint) != 0; }
    // The advance of one code point at the baked size; 0 when the font lacks it.
    float Advance(int codePoint) const;
    // The textured quad of one code point at the pen position, advancing the pen.
    bool Quad(int codePoint, float& x, float& y, stbtt_aligned_quad& quad) const;

  private:
    static constexpr int kAtlasSize = 1024;
    float bakedPixels_;
    std::unordered_map<int, stbtt_packedchar> glyphs_;
    GLuint texture_ = 0;
};

// The code points of UTF-8 text; a malformed byte stands for itself.
std::vector<int> DecodeUtf8(const std::string& text);

// The folder of the interface's fonts, made at build time from the system's font packages.
std::string FontDir();

}  // namespace render
