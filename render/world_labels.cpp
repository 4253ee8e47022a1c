/*
 * Keeps labels over the world readable and in view: luminance decides on an outline and gives
 * contrast ratios, and a rectangle is shifted into an area one axis at a time.
 */
#include "render/world_labels.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

float Luminance(engine::Color c) {
    auto linear = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// In an area from 0 to 100, a start of 95 with length 20 becomes 80; a length of 120 starts at
// -10, overhanging both ends equally.
float Shifted(float start, float length, float areaStart, float areaLength) {
    if (length >= areaLength) return areaStart + (areaLength - length) * 0.5f;
    if (start < areaStart) return areaStart;
    if (start + length > areaStart + areaLength) return areaStart + areaLength - length;
    return start;
}

}  // namespace

std::optional<TextOutline> OutlineOf(engine::Color color, bool onGround) {
    // The threshold is in linear light: a mid grey of 0.5 has a luminance of about 0.21 and gets
    // no outline.
    if (!onGround || Luminance(color) < 0.4f) return std::nullopt;
    return TextOutline{{0.05f, 0.07f, 0.15f, color.a}, 0.09f};
}

float ContrastRatio(engine::Color a, engine::Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::ScreenRect KeptInside(const engine::ScreenRect& rect, const engine::ScreenRect& area) {
    return {Shifted(rect.left, rect.width, area.left, area.width),
            Shifted(rect.top, rect.height, area.top, area.height), rect.width, rect.height};
}

}  // namespace render
