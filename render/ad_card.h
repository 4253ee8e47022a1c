#pragma once
#include "engine/ui.h"
#include "platform/local_ad_provider.h"

namespace render {

// Where the house ad's card lies on a screen of that size, and where its close button is.
struct AdCardLayout {
    engine::ScreenRect card;
    engine::ScreenRect close;
    static AdCardLayout For(int width, int height);
};

// The local ad provider's full-screen card takes the pointer while it shows: a press on the
// close button (once it may close) closes it, any other press is a click on the ad. Returns
// false when no card shows, so the press goes to the game.
bool RouteAdPress(platform::LocalAdProvider& ads, float x, float y, int width, int height);

}  // namespace render
