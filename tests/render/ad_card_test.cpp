#include "render/ad_card.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/engine.h"
#include "platform/ad_card.h"

namespace {

// A card on screen that counts what the presses on it did.
class CountingCard : public platform::AdCard {
  public:
    std::optional<platform::AdCardView> view;
    int closes = 0, clicks = 0;

    std::optional<platform::AdCardView> Card() const override { return view; }
    void Close() override { ++closes; }
    void Click() override { ++clicks; }
};

// While a card shows it takes every press: only its close button closes it, and only once the
// card may close (a rewarded ad cannot be skipped before then); any other press is a click on
// the ad, never a tap on the game beneath. Without a card the press goes to the game.
TEST(AdCardTest, ThePressOnACardClosesOnlyOnItsCloseButtonOnceAllowedAndNeverReachesTheGame) {
    engine::Engine e(engine::EngineSettings{});
    render::AdCardLayout layout = render::AdCardLayout::For(e);
    engine::Vec3 onClose = layout.close.Center(), onAd = layout.card.Center();
    engine::Vec3 outside = {layout.card.left / 2, layout.card.top / 2, 0};
    ASSERT_FALSE(layout.card.Contains(outside));
    struct Case {
        const char* what;
        bool mayClose;
        engine::Vec3 at;
        int closes, clicks;
    };
    const Case cases[] = {
        {"the close button before it shows", false, onClose, 0, 1},
        {"the close button once it shows", true, onClose, 1, 0},
        {"the ad itself", true, onAd, 0, 1},
        {"beside the card", true, outside, 0, 1},
    };
    for (const Case& c : cases) {
        CountingCard card;
        card.view = platform::AdCardView{true, 10, c.mayClose, false};
        EXPECT_TRUE(render::RouteAdPress(card, c.at.x, c.at.y, e)) << c.what;
        EXPECT_EQ(card.closes, c.closes) << c.what;
        EXPECT_EQ(card.clicks, c.clicks) << c.what;
    }
    CountingCard none;
    EXPECT_FALSE(render::RouteAdPress(none, onAd.x, onAd.y, e));
    EXPECT_EQ(none.closes + none.clicks, 0);
}

}  // namespace
