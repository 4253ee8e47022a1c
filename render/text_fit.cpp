/*
 * Turns label text into code points and finds the size and place at which one line of them fits a
 * rectangle. LabelPoints makes the list, LineWidth measures it and FitText shrinks it. Code that
 * draws the points must advance by LineWidth's rules, or the text leaves its fitted place.
 */
#include "render/text_fit.h"

namespace render {

std::vector<int> TextCodePoints() {
    std::vector<int> points;
    for (int c = 0x20; c <= 0x7e; ++c) points.push_back(c);
    for (int c = 0xa0; c <= 0xff; ++c) points.push_back(c);
    points.insert(points.end(), {0x2026, 0x202f});
    return points;
}

std::vector<int> LabelPoints(const std::string& text) {
    const std::string tag = "<sprite index=0>";
    std::vector<int> points;
    size_t from = 0;
    // Decodes the text between tags and puts one coin for each tag: "A<sprite index=0>5" gives 65,
    // -1, 53.
    for (size_t at; (at = text.find(tag, from)) != std::string::npos; from = at + tag.size()) {
        auto part = DecodeUtf8(text.substr(from, at - from));
        points.insert(points.end(), part.begin(), part.end());
        points.push_back(kCoin);
    }
    auto rest = DecodeUtf8(text.substr(from));
    points.insert(points.end(), rest.begin(), rest.end());
    return points;
}

float CoinWidth(float size) {
    return size * 1.05f;
}

float LineWidth(const Font& font, const std::vector<int>& points, float size) {
    float k = size / font.bakedPixels();
    float width = 0;
    for (int point : points) {
        if (point == kCoin) {
            width += CoinWidth(size);
            continue;
        }
        // Both no-break spaces are measured as a plain space.
        int shown = point == 0x202f || point == 0xa0 ? ' ' : point;
        if (!font.Has(shown)) shown = '?';
        // A narrow no-break space groups thousands.
        width += font.Advance(shown) * k * (point == 0x202f ? 0.6f : 1.0f);
    }
    return width;
}

FittedText FitText(const Font& font, const std::vector<int>& points, const std::string& align,
                   const engine::ScreenRect& rect) {
    FittedText fit;
    // The size stays 0, which tells the caller to draw nothing.
    if (points.empty() || rect.height <= 0) return fit;
    fit.size = rect.height * 0.66f;
    fit.width = LineWidth(font, points, fit.size);
    if (fit.width > rect.width && fit.width > 0) {
        fit.size *= rect.width / fit.width;
        fit.width = rect.width;
    }
    fit.left = align == "left"    ? rect.left
               : align == "right" ? rect.left + rect.width - fit.width
                                  : rect.left + (rect.width - fit.width) * 0.5f;
    fit.baseline = rect.top + rect.height * 0.5f + fit.size * 0.36f;
    return fit;
}

}  // namespace render
