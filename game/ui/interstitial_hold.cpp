#include "game/ui/interstitial_hold.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/panel.h"
#include "game/progression/main_controller.h"
#include "game/progression/player_data.h"
#include "game/ui/game_gui.h"
#include "game/ui/language_popup.h"
#include "game/ui/settings.h"
#include "game/ui/terms_popup.h"

namespace game {

namespace {
bool MayCover(const engine::Node& panel) {
    if (panel.GetComponent<Settings>() || panel.GetComponent<TermsPopup>() ||
        panel.GetComponent<LanguagePopup>())
        return true;
    const PlayerData* player = PlayerData::playerData;
    const GameGUI* gui = player ? player->gameGUI : nullptr;
    if (gui && (&panel == gui->welcomePanel || &panel == gui->levelCompletePanel ||
                &panel == gui->prestigePanel))
        return true;
    const MainController* controller = player ? player->mainController : nullptr;
    return controller &&
           std::ranges::find(controller->finalTutorial, &panel) != controller->finalTutorial.end();
}
}  // namespace

bool PanelHoldsInterstitial(const engine::PanelStack& panels) {
    return std::ranges::any_of(panels.Panels(),
                               [](const engine::Panel* p) { return !MayCover(p->node()); });
}

}  // namespace game
