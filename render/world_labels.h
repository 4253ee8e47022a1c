#pragma once
#include <optional>

#include "engine/math.h"
#include "engine/ui.h"

namespace render {

// Texts that stand on the ground have no plate of their own: a light one is drawn with a dark
// outline, so that it reads over grass, snow and road alike.
struct TextOutline {
    engine::Color color;
    float width = 0;  // as a share of the text's size
};

// The outline of a text of `color`, drawn in the world when `onGround`; none for dark text or
// text on the interface's own plates and cards.
std::optional<TextOutline> OutlineOf(engine::Color color, bool onGround);

// The contrast ratio of two opaque colours, 1 to 21 (sRGB relative luminance).
float ContrastRatio(engine::Color a, engine::Color b);

// `rect` moved the least distance that puts it inside `area` (or centred on it, where it is
// larger): labels over the world are kept inside engine::PlayArea, on the screen, off its notch
// and clear of the interface's strips.
engine::ScreenRect KeptInside(const engine::ScreenRect& rect, const engine::ScreenRect& area);

}  // namespace render
