#pragma once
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
    float adsTimer = 0;  // seconds toward the next interstitial

    void Awake() override;
    void OnDestroy() override;
    // Adds the eleven shared parameters; only while the factory scene is loaded.
    platform::EventParams& AddGlobalParams(platform::EventParams& _RVEvent) const;

    static void Describe(engine::FieldSet<SDKManager>& f);
};

}  // namespace game
