// The level controller's rating prompt: held back early in a visit, after an advertisement,
// while a panel is open, within a day of the last prompt, and for good after three prompts
// or a submitted rating.
#include "engine/engine.h"
#include "game/ads/sdk_manager.h"
#include "game/engagement/rate_us.h"
#include "game/location/main_controller.h"
#include "game/progression/player_data.h"
#include "game/services/services.h"
#include "game/ui/game_gui.h"

namespace game {

namespace {
constexpr double kPromptDelay = 1;         // seconds from the moment of success
constexpr float kSecondsSinceAd = 60;      // no prompt right after an advertisement
constexpr float kSecondsIntoVisit = 240;   // nor early in a visit
constexpr int32_t kMaxAttempts = 3;        // automatic prompts per save
constexpr double kSecondsBetween = 86400;  // at least a day apart
}  // namespace

void MainController::RateUsNow(const std::string& _reason) {
    RateUsDelay(_reason);
}

void MainController::RateUsDelay(const std::string& _reason) {
    engine().scheduler.After(*this, kPromptDelay, [this, _reason] {
        if (SDKManager::sdkManager->adsTimer > kSecondsSinceAd) RateUs(_reason);
    });
}

void MainController::RateUs(const std::string& _reason) {
    PlayerData& player = *PlayerData::playerData;
    if (timeFromStart < kSecondsIntoVisit || player.isRated || gameGUI->isShopOpen ||
        gameGUI->isFactoryOpen || player.rateAttempts >= kMaxAttempts)
        return;
    platform::DateTime now = ClockOf(*this).Now();
    // A stored date outside the kept years counts as never shown.
    auto last = player.Saved().Date("rateUsTime");
    if (last && now.SecondsSince(*last) < kSecondsBetween) return;
    player.rateAttempts += 1;
    player.rateUsTime = now;
    player.WriteGroup(SaveGroup::kRateUs);
    rateUsPopup->Refresh(_reason);
    rateUsPopup->node().SetActive(true);
}

}  // namespace game
