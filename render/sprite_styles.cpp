/*
 * Builds one table from sprite names to looks when constructed, and afterwards only answers
 * lookups in it. The shapes and the balloon are set in code first. The icons then come from a JSON
 * file into the same map, so an icon that repeats an earlier name replaces its look. The glyph
 * numbers gathered from the table tell the icon font which glyphs to bake.
 */
#include "render/sprite_styles.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace render {

namespace {
// UiBatch::RoundRect clamps a radius to half the shorter side, so with this one a 300 by 80 pixel
// rectangle gets 40 and its ends become half circles.
constexpr float kPill = 1000;

SpriteStyle Shape(engine::Color color, float radius, bool shadow = false) {
    SpriteStyle s;
    s.kind = SpriteStyle::Kind::shape;
    s.color = color;
    s.radius = radius;
    s.shadow = shadow;
    return s;
}

// A bar: a dark rounded track, filled with `fill`.
SpriteStyle Bar(engine::Color fill) {
    SpriteStyle s = Shape({0.08f, 0.1f, 0.18f, 0.45f}, kPill);
    s.fill = fill;
    return s;
}
}  // namespace

// Throws when the icon table cannot be opened or parsed, or when an entry lacks its glyph or
// colour, so an object that exists has its full table.
SpriteStyles::SpriteStyles(const std::string& iconTablePath) {
    const engine::Color cream{0.98f, 0.96f, 0.92f, 1};
    styles_ = {
        {"card", Shape(cream, 44, true)},
        {"panel", Shape(cream, 44, true)},
        {"card_title", Shape({0.27f, 0.55f, 0.93f, 1}, 44)},
        {"card_inner", Shape({0.92f, 0.9f, 0.85f, 1}, 30)},
        {"row", Shape({0.94f, 0.92f, 0.87f, 1}, 28)},
        {"hud_plate", Shape({0.09f, 0.12f, 0.22f, 0.55f}, 38)},
        // Covers and toasts hide what lies beneath them, so they are opaque.
        {"cover", Shape({0.2f, 0.22f, 0.3f, 1}, 28)},
        // Under the white HUD icons: they stay legible over snow as over grass.
        {"icon_plate", Shape({0.09f, 0.12f, 0.22f, 0.7f}, kPill)},
        {"btn_video", Shape({1, 0.8f, 0.2f, 1}, kPill, true)},
        {"btn_tap", Shape({1, 0.55f, 0.15f, 1}, kPill, true)},
        {"btn_inactive", Shape({0.6f, 0.62f, 0.66f, 1}, kPill)},
        {"block_boost", Shape({0.15f, 0.17f, 0.26f, 0.85f}, kPill)},
        {"tutorial_bubble", Shape({1, 1, 1, 0.96f}, 40, true)},
        {"progress_step", Shape({1, 1, 1, 0.9f}, 4)},
        // Under a counter on a bar: the bar's step markers do not run through its digits.
        {"counter_plate", Shape({0.13f, 0.16f, 0.27f, 1}, kPill)},
        {"bar_background", Shape({0.08f, 0.1f, 0.18f, 0.55f}, kPill)},
        {"bar_city", Bar({0.42f, 0.85f, 0.3f, 1})},
        {"bar_production", Bar({1, 0.6f, 0.15f, 1})},
        {"bar_truck", Bar({0.3f, 0.6f, 1, 1})},
        {"bar_department", Bar({0.25f, 0.75f, 0.65f, 1})},
        {"bar_tap", Bar({1, 0.85f, 0.2f, 1})},
        {"bar_delivery", Bar({0.4f, 0.85f, 0.3f, 1})},
        {"bar_stock", Bar({0.31f, 0.64f, 0.9f, 1})},
        {"bar_house", Bar({1, 0.7f, 0.2f, 1})},
    };
    SpriteStyle balloon;
    balloon.kind = SpriteStyle::Kind::balloon;
    balloon.color = {0.95f, 0.3f, 0.35f, 1};
    styles_["balloon"] = balloon;
    std::ifstream in(iconTablePath);
    if (!in) throw std::runtime_error("cannot read the icon table " + iconTablePath);
    nlohmann::json table = nlohmann::json::parse(in);
    for (auto& [name, icon] : table.at("icons").items()) {
        SpriteStyle s;
        s.kind = SpriteStyle::Kind::icon;
        // The glyph is hexadecimal text: "e8cc" gives 59596. Text that does not start with a
        // hexadecimal number makes std::stoi throw.
        s.glyph = std::stoi(icon.at("glyph").get<std::string>(), nullptr, 16);
        auto c = icon.at("color");
        s.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
        styles_[name] = s;
    }
}

const SpriteStyle& SpriteStyles::Of(const std::string& sprite) const {
    // Shared by all unknown names and never destroyed before exit, so the returned reference stays
    // valid. A found style lives only as long as this object.
    static const SpriteStyle none;
    auto it = styles_.find(sprite);
    return it == styles_.end() ? none : it->second;
}

// The order is that of the hash map, so unspecified, and a glyph used under two names is listed
// twice.
std::vector<int> SpriteStyles::IconCodePoints() const {
    std::vector<int> points;
    for (auto& [name, style] : styles_)
        if (style.kind == SpriteStyle::Kind::icon) points.push_back(style.glyph);
    return points;
}

}  // namespace render
