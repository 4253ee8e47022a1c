#pragma once
#include "engine/engine.h"
#include "platform/ad_card.h"

namespace render {

// Where the house ad's card lies on the engine's screen, and where its close button is.
struct AdCardLayout {
    engine::ScreenRect card;
    engine::ScreenRect close;
    static AdCardLayout For(const engine::Engine& e);
};

// The ad provider's full-screen card takes the pointer while it shows: a press on the
// close button (once it may close) closes it, any other press is a click on the ad. Returns
// false when no card shows, so the press goes to the game.
bool RouteAdPress(platform::AdCard& ads, float x, float y, const engine::Engine& e);

}  // namespace render
