#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace render {

// How the renderer draws a sprite name of the content: a rounded shape of a colour, a glyph
// of the icon font, a balloon on its string, or nothing.
struct SpriteStyle {
    enum class Kind { none, shape, icon, balloon };
    Kind kind = Kind::none;
    engine::Color color;
    float radius = 0;     // corner radius in reference pixels; large values make a pill
    bool shadow = false;  // a soft drop shadow under the shape
    int glyph = 0;        // the icon's code point
    engine::Color fill;   // fill images: the colour of the filled part
};

// The interface kit: every sprite name the content uses and its look.
class SpriteStyles {
  public:
    // Reads the icon glyphs from the content's table (ui/icons.json).
    explicit SpriteStyles(const std::string& iconTablePath);
    // The style of a sprite name; unknown names draw nothing.
    const SpriteStyle& Of(const std::string& sprite) const;
    std::vector<int> IconCodePoints() const;

  private:
    std::unordered_map<std::string, SpriteStyle> styles_;
};

}  // namespace render
