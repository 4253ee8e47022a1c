#pragma once
#include <string>

#include "engine/component.h"
#include "engine/field_set.h"
#include "platform/analytics.h"

namespace game {

class MainController;
class GameGUI;

// The game's one front for the analytics, attribution and ad-mediation services.
class SDKManager : public engine::Component {
  public:
    static SDKManager* sdkManager;

    MainController* mainController = nullptr;
    GameGUI* gameGUI = nullptr;
    float adsTimer = 0;         // seconds toward the next interstitial
    bool RVstarted = false;     // a rewarded video is showing: no balloon comes meanwhile
    bool isRateUsOpen = false;  // the rating popup is open: it holds the interstitial back

    void Awake() override;
    void OnDestroy() override;
    // Rewarded advertisements, one starter per placement: each shows an advertisement when
    // one is ready and grants the placement's reward when it pays out.
    void SpeedUpRV();
    void MoneyUpRV();
    void MoneyBtnRV();
    void WelcomeRV();
    void BalloonRV();
    void UpgradeShopManagerRV();
    void UpgradeManagerRV(int _factoryID);
    // A rewarded advertisement is ready to be shown.
    bool IsRewardedReady() const;
    // The banner shows while an upgrade panel is open.
    void ShowBanner();
    void HideBanner();
    // Shows the interstitial when one is due and nothing holds it back.
    void ShowAd();
    // Adds the eleven shared parameters; only while the factory scene is loaded.
    platform::EventParams& AddGlobalParams(platform::EventParams& _RVEvent) const;

    static void Describe(engine::FieldSet<SDKManager>& f);

  private:
    void StartRewarded(const std::string& placement);
};

}  // namespace game
