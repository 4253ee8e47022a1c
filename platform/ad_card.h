#pragma once
#include <optional>

namespace platform {

// The ad on screen, as the card that shows it needs it.
struct AdCardView {
    bool rewarded = false;
    double secondsLeft = 0;  // of the countdown
    bool mayClose = false;   // the close button shows
    bool finished = false;   // the countdown has ended (a rewarded ad has paid)
};

// An ad provider that draws its ads as a full-screen card of the game's own: what the
// renderer shows and where the player's presses on the card go, whoever provides the ads.
class AdCard {
  public:
    virtual ~AdCard() = default;
    // The ad on screen, if any.
    virtual std::optional<AdCardView> Card() const = 0;
    // The player on the card: closes it (before the end a rewarded ad pays nothing), clicks it.
    virtual void Close() = 0;
    virtual void Click() = 0;
};

}  // namespace platform
