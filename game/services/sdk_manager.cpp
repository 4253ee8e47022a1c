#include "game/services/sdk_manager.h"

#include "engine/engine.h"
#include "game/production/game_data.h"
#include "game/production/shop.h"
#include "game/progression/level.h"
#include "game/progression/main_controller.h"
#include "game/progression/player_data.h"
#include "game/services/services.h"
#include "game/single_instance.h"
#include "game/ui/game_gui.h"
#include "platform/number_format.h"
#include "platform/reachability.h"

namespace game {

SDKManager* SDKManager::sdkManager = nullptr;

void SDKManager::Awake() {
    PublishOrRemove(*this, sdkManager);
}
void SDKManager::OnDestroy() {
    Unpublish(*this, sdkManager);
}

platform::EventParams& SDKManager::AddGlobalParams(platform::EventParams& _RVEvent) const {
    const PlayerData& player = *PlayerData::playerData;
    const platform::Clock& clock = ClockOf(*this);
    bool reachable = engine().Service<platform::Reachability>().IsReachable();
    _RVEvent.Set("connection", std::string(reachable ? "true" : "false"));
    int32_t location = player.currentLevel + 1;
    _RVEvent.Insert("location_name",
                    platform::FormatD(location, 2) + "_" + mainController->currentLevel->title);
    _RVEvent.Insert("location_level", location);
    _RVEvent.Insert("client_time", clock.Now().ToClientTime());
    _RVEvent.Insert("client_uxtimestamp", int64_t{clock.UnixSeconds(clock.Now())});
    _RVEvent.Insert("payer", int32_t{0});
    _RVEvent.Insert("hard_balance", int32_t{0});
    _RVEvent.Insert("soft_balance", platform::FormatF(player.moneyAmount, 0));
    const Shop& shop = *mainController->shop;
    double earnings =
        shop.price * static_cast<double>(shop.truckCapacity) * GameData::gameData->moneyUp;
    _RVEvent.Insert("earnings", platform::FormatF(earnings, 0));
    bool construction = mainController->isConstruction;
    float fill = construction ? gameGUI->cityProgressBar->fillAmount
                              : gameGUI->productionProgressBar->fillAmount;
    _RVEvent.Insert("progress", platform::FormatF(fill * 100.0f, 0));
    _RVEvent.Insert("factory", int32_t{construction ? 0 : 1});
    return _RVEvent;
}

// No ad-mediation service is connected yet: every request is answered as not available.
void SDKManager::StartRewarded(const std::string& placement) {
    engine().log.Debug("rewarded ad not available: " + placement);
}

void SDKManager::SpeedUpRV() {
    StartRewarded("speed_up_" + std::to_string(GameData::gameData->speedUpAmount));
}
void SDKManager::MoneyUpRV() {
    StartRewarded("money_up_" + std::to_string(GameData::gameData->moneyUpAmount));
}
void SDKManager::MoneyBtnRV() {
    StartRewarded("money_btn");
}
void SDKManager::WelcomeRV() {
    StartRewarded("offline_earning");
}
void SDKManager::BalloonRV() {
    StartRewarded("lucky_balloon");
}
void SDKManager::UpgradeShopManagerRV() {
    StartRewarded("upgrade_shop_manager_" +
                  std::to_string(PlayerData::playerData->shopManagerLevel));
}
void SDKManager::UpgradeManagerRV(int _factoryID) {
    StartRewarded("upgrade_manager_" + std::to_string(_factoryID));
}

void SDKManager::ShowAd() {}
bool SDKManager::IsRewardedReady() const {
    return false;
}
void SDKManager::ShowBanner() {}
void SDKManager::HideBanner() {}

void SDKManager::Describe(engine::FieldSet<SDKManager>& f) {
    f.State("mainController", &SDKManager::mainController);
    f.State("gameGUI", &SDKManager::gameGUI);
    f.State("adsTimer", &SDKManager::adsTimer);
    f.State("RVstarted", &SDKManager::RVstarted);
    f.State("isRateUsOpen", &SDKManager::isRateUsOpen);
}

}  // namespace game
