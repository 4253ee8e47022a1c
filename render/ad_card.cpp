/*
 * Places the ad card and its close button by the screen's size, and works out that same layout
 * again for each press it has to route.
 */
#include "render/ad_card.h"

#include <algorithm>

namespace render {

AdCardLayout AdCardLayout::For(int width, int height) {
    // The smaller ratio keeps the whole card on the screen: 2160 by 1920 gives scale 1, so a 960
    // wide card with 600 free on either side.
    float scale =
        std::min(static_cast<float>(width) / 1080.0f, static_cast<float>(height) / 1920.0f);
    float w = 960 * scale, h = 1500 * scale;
    float left = (static_cast<float>(width) - w) * 0.5f,
          top = (static_cast<float>(height) - h) * 0.5f;
    float button = 110 * scale;
    return {{left, top, w, h}, {left + w - button - 24 * scale, top + 24 * scale, button, button}};
}

bool RouteAdPress(platform::LocalAdProvider& ads, float x, float y, int width, int height) {
    auto card = ads.Card();
    if (!card) return false;
    AdCardLayout layout = AdCardLayout::For(width, height);
    if (card->mayClose && layout.close.Contains({x, y, 0}))
        ads.Close();
    else
        ads.Click();
    return true;
}

}  // namespace render
