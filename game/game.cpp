/*
 * Builds one run of the game on top of the engine: the constructor registers the component classes
 * and hands over the services, and Start then checks the content, picks the language and loads the
 * first scene. The order matters, because scenes are built from registered names and their
 * components ask the engine for services. The services are passed as pointers, so what they point
 * to has to live as long as the engine. LoadSettings prepares the settings that the constructor
 * takes.
 */
#include "game/game.h"

#include <nlohmann/json.hpp>

#include "game/ads/sdk_manager.h"
#include "game/content_check.h"
#include "game/engagement/balloon.h"
#include "game/engagement/balloon_reward.h"
#include "game/engagement/bonus_coin.h"
#include "game/engagement/icon_effects.h"
#include "game/engagement/rate_us.h"
#include "game/engagement/tutorial_close_button.h"
#include "game/location/main_controller.h"
#include "game/production/delivery_canvas.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/shop.h"
#include "game/production/tap_speed_btn.h"
#include "game/production/truck.h"
#include "game/progression/game_data.h"
#include "game/progression/game_helper.h"
#include "game/progression/player_data.h"
#include "game/settings_file.h"
#include "game/sound/audio_controller.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "game/ui/hold_ring.h"
#include "game/ui/input_controller.h"
#include "game/ui/language.h"
#include "game/ui/language_popup.h"
#include "game/ui/money_button.h"
#include "game/ui/refusal_notice.h"
#include "game/ui/settings.h"
#include "game/ui/shop_param.h"
#include "game/ui/shop_upgrade_panel.h"
#include "game/ui/statistics_panel.h"
#include "game/ui/terms_popup.h"
#include "game/world/world_controller.h"
#include "platform/number_format.h"

namespace game {

// The strings are the names by which content refers to the classes, so renaming one means changing
// the content with it; a new component class needs its own line here.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<PlayerData>("PlayerData");
    registry.Register<GameData>("GameData");
    registry.Register<GameHelper>("GameHelper");
    registry.Register<SDKManager>("SDKManager");
    registry.Register<AudioController>("AudioController");
    registry.Register<MainController>("MainController");
    registry.Register<Level>("Level");
    registry.Register<MoneyButton>("MoneyButton");
    registry.Register<TapSpeedBtn>("TapSpeedBtn");
    registry.Register<Factory>("Factory");
    registry.Register<Truck>("Truck");
    registry.Register<DeliveryCanvas>("DeliveryCanvas");
    registry.Register<Shop>("Shop");
    registry.Register<House>("House");
    registry.Register<GameGUI>("GameGUI");
    registry.Register<InputController>("InputController");
    registry.Register<InputControllerTutorial>("InputControllerTutorial");
    registry.Register<InputControllerOld>("InputControllerOld");
    registry.Register<FactoryUpgradePanel>("FactoryUpgradePanel");
    registry.Register<ShopUpgradePanel>("ShopUpgradePanel");
    registry.Register<ShopParam>("ShopParam");
    registry.Register<RefusalNotice>("RefusalNotice");
    registry.Register<HoldRing>("HoldRing");
    registry.Register<Settings>("Settings");
    registry.Register<TermsPopup>("TermsPopup");
    registry.Register<LanguagePopup>("LanguagePopup");
    registry.Register<StatisticsPanel>("StatisticsPanel");
    registry.Register<WorldController>("WorldController");
    registry.Register<Balloon>("Balloon");
    registry.Register<BonusCoin>("BonusCoin");
    registry.Register<BalloonReward>("BalloonReward");
    registry.Register<CoinIcon>("CoinIcon");
    registry.Register<PackageIcon>("PackageIcon");
    registry.Register<RateUs>("RateUs");
    registry.Register<RateStar>("RateStar");
    registry.Register<TutorialCloseButton>("TutorialCloseButton");
    registry.Register<Controller>("Controller");
}

// The deployment and the language are copied, so the Platform struct itself may go after
// construction; the services behind its references must outlive the Game.
Game::Game(const engine::EngineSettings& settings, const Platform& platform)
    : deployment_(platform.deployment),
      deviceLanguage_(platform.deviceLanguage),
      engine_(std::make_unique<engine::Engine>(settings)) {
    RegisterGameComponents(engine_->registry);
    engine_->Provide(&platform.save);
    engine_->Provide(&platform.analytics);
    engine_->Provide(&platform.clock);
    engine_->Provide(&platform.reachability);
    engine_->Provide(&platform.links);
    engine_->Provide(&platform.ads);
    engine_->Provide(&platform.attribution);
    // This points at the member copy, which is declared before engine_ and is therefore destroyed
    // after it.
    engine_->Provide(&deployment_);
    // The explicit type files the rule under the InterstitialRule interface and not under its
    // concrete class.
    engine_->Provide<InterstitialRule>(&interstitialRule_);
}

Game::~Game() = default;

void Game::Start() {
    // Bad content stops the start here, before a scene is built from it.
    CheckContent(engine_->resources);
    platform::SetDeviceCulture(platform::CultureNamed(deviceLanguage_));
    // A negative value means that no language was saved, and the device's locale decides. Culture
    // and language are both set before the scene loads, so its first texts can use them.
    int32_t saved = SavedLanguage(engine_->Service<platform::SaveStore>());
    ApplyLanguage(*engine_,
                  saved >= 0 ? static_cast<Language>(saved) : LanguageOfLocale(deviceLanguage_));
    engine_->LoadSceneNow("World");
}

engine::EngineSettings LoadSettings(const std::string& contentDir) {
    engine::EngineSettings settings;
    settings.contentDir = contentDir;
    nlohmann::json json = ReadSettingsFile(contentDir);
    // Without this key the engine's own default step length stays; a string in its place makes the
    // JSON conversion throw.
    if (json.contains("fixedTimestep")) settings.stepLength = json["fixedTimestep"].get<float>();
    return settings;
}

}  // namespace game
