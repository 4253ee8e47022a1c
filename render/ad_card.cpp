/*
 * Places the ad card and its close button on the screen, and turns a press into a close or a click
 * on the ad from that same layout.
 */
#include "render/ad_card.h"

#include <algorithm>

namespace render {

AdCardLayout AdCardLayout::For(const engine::Engine& e) {
    float scale = engine::UiScale(e);
    engine::ScreenRect area = engine::UiArea(e);
    float w = 960 * scale, h = 1500 * scale;
    float left = area.left + (area.width - w) * 0.5f, top = area.top + (area.height - h) * 0.5f;
    float button = 150 * scale;
    // With scale 1 and a 1080 by 1920 area at the origin, the card starts at (60, 210) and the
    // button at (846, 234).
    return {{left, top, w, h}, {left + w - button - 24 * scale, top + 24 * scale, button, button}};
}

bool RouteAdPress(platform::AdCard& ads, float x, float y, const engine::Engine& e) {
    auto card = ads.Card();
    if (!card) return false;
    AdCardLayout layout = AdCardLayout::For(e);
    if (card->mayClose && layout.close.Contains({x, y, 0}))
        ads.Close();
    else
        ads.Click();
    return true;
}

}  // namespace render
