#pragma once
#include <string>
#include <vector>

#include "engine/ui.h"
#include "render/font.h"

namespace render {

// A label's code points with the rich-text tag of sprite 0 as one coin (kCoin).
constexpr int kCoin = -1;
std::vector<int> LabelPoints(const std::string& text);

// The interface face's code points, as the widget renderer bakes them.
std::vector<int> TextCodePoints();
constexpr float kTextBake = 48;

// The width of a line of `points` in `font` at `size` pixels; a coin is a little wider than
// the text is high.
float LineWidth(const Font& font, const std::vector<int>& points, float size);
float CoinWidth(float size);

// Where a line of text lies in a label's rectangle: its size is two thirds of the
// rectangle's height, made smaller until the line fits the width.
struct FittedText {
    float size = 0;      // the em size as drawn, in pixels
    float left = 0;      // where the line starts
    float width = 0;     // how wide it is
    float baseline = 0;  // where it stands
    engine::ScreenRect Ink() const { return {left, baseline - size * 0.86f, width, size * 1.1f}; }
};
FittedText FitText(const Font& font, const std::vector<int>& points, const std::string& align,
                   const engine::ScreenRect& rect);

}  // namespace render
