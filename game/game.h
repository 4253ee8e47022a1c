#pragma once
#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/ui/interstitial_hold.h"
#include "platform/ad_mediation.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/clock.h"
#include "platform/deployment.h"
#include "platform/link_opener.h"
#include "platform/reachability.h"
#include "platform/save_store.h"

namespace game {

// The outside services one run of the game uses; owned by the app that runs it.
struct Platform {
    platform::SaveStore& save;
    platform::Analytics& analytics;
    platform::Clock& clock;
    platform::Reachability& reachability;
    platform::AdMediation& ads;
    platform::Attribution& attribution;
    platform::Deployment deployment;
    platform::LinkOpener& links;
    // The device's locale name ("de_DE.UTF-8"): the language of a player who chose none. Empty
    // (English) for headless runs, whatever the machine's locale.
    std::string deviceLanguage;
};

// Every component class the content can name.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// One run of the game: the engine with the game's classes and services, started on the
// world map.
class Game {
  public:
    Game(const engine::EngineSettings& settings, const Platform& platform);
    ~Game();
    engine::Engine& engine() { return *engine_; }
    // Checks all content (a ContentError on bad content), takes the saved language (else the
    // device's), then loads the first scene.
    void Start();

  private:
    platform::Deployment deployment_;
    std::string deviceLanguage_;
    PanelsHoldInterstitial interstitialRule_;
    std::unique_ptr<engine::Engine> engine_;
};

// The engine settings of content/settings.json, with the content folder filled in.
engine::EngineSettings LoadSettings(const std::string& contentDir);

}  // namespace game
