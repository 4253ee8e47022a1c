/*
 * Bakes a fixed set of glyphs from a font file into one atlas and hands out their metrics and
 * quads by code point. The constructor does all the loading and throws when the file cannot be
 * read or its glyphs do not fit. Text goes through DecodeUtf8 first; each code point then goes to
 * Advance for measuring or to Quad for drawing, which look in the same glyph table.
 */
#include "render/font.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/build_paths.h"

namespace render {

Font::Font(const std::string& ttfPath, float bakedPixels, const std::vector<int>& codePoints,
           bool texture)
    : bakedPixels_(bakedPixels) {
    std::ifstream in(ttfPath, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (data.empty()) throw std::runtime_error("cannot read the font " + ttfPath);
    std::vector<unsigned char> atlas(kAtlasSize * kAtlasSize);
    std::vector<int> points = codePoints;
    std::vector<stbtt_packedchar> packed(points.size());
    stbtt_pack_range range{};
    range.font_size = bakedPixels;
    range.array_of_unicode_codepoints = points.data();
    range.num_chars = static_cast<int>(points.size());
    range.chardata_for_range = packed.data();
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr))
        throw std::runtime_error("cannot pack the font " + ttfPath);
    // Rasterizes each glyph at twice the size in both directions for smoother edges. It takes more
    // atlas room, but offsets and advances stay in units of `bakedPixels`.
    stbtt_PackSetOversampling(&pack, 2, 2);
    bool fits = stbtt_PackFontRanges(&pack, data.data(), 0, &range, 1) != 0;
    stbtt_PackEnd(&pack);
    if (!fits) throw std::runtime_error("the font " + ttfPath + " does not fit its atlas");
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    // The packer also fills an entry for a code point the font lacks, using its missing-glyph box.
    // Glyph index 0 marks those, and leaving them out lets Advance return 0 and Quad return false.
    for (size_t i = 0; i < points.size(); ++i)
        if (stbtt_FindGlyphIndex(&info, points[i]) != 0) glyphs_[points[i]] = packed[i];
    if (!texture) return;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The atlas is one byte per pixel without row padding, while OpenGL by default expects rows
    // aligned to four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.data());
    // Only one level is uploaded, and the default minifying filter needs mipmaps, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// The GL context that owns the texture must still be current here.
Font::~Font() {
    if (texture_) glDeleteTextures(1, &texture_);
}

float Font::Advance(int codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? 0 : it->second.xadvance;
}

// `x` and `y` are the pen position on the baseline, in baked pixels. Only `x` moves, by the
// glyph's advance, so calls in text order lay out a line; for an unknown glyph nothing changes.
bool Font::Quad(int codePoint, float& x, float& y, stbtt_aligned_quad& quad) const {
    auto it = glyphs_.find(codePoint);
    if (it == glyphs_.end()) return false;
    const stbtt_packedchar& c = it->second;
    float scale = 1.0f / kAtlasSize;
    quad.x0 = x + c.xoff;
    quad.y0 = y + c.yoff;
    quad.x1 = x + c.xoff2;
    quad.y1 = y + c.yoff2;
    quad.s0 = c.x0 * scale;
    quad.t0 = c.y0 * scale;
    quad.s1 = c.x1 * scale;
    quad.t1 = c.y1 * scale;
    x += c.xadvance;
    return true;
}

std::vector<int> DecodeUtf8(const std::string& text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A byte that cannot start a sequence, or whose sequence runs past the end, stands for
        // itself, and decoding resumes at the next byte.
        if (length == 0 || i + length > text.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The shift masks off the length bits of the first byte. For "é", bytes C3 A9, 0xC3 & 0x1f
        // is 3, and (3 << 6) | 0x29 gives 233.
        int point = length == 1 ? c : c & (0x7f >> length);
        for (int k = 1; k < length; ++k) point = (point << 6) | (text[i + k] & 0x3f);
        out.push_back(point);
        i += length;
    }
    return out;
}

std::string FontDir() {
#ifdef __EMSCRIPTEN__
    return "/fonts";
#else
    return engine::build_paths::FontDir();
#endif
}

}  // namespace render
