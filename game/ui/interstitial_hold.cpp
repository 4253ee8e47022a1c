/*
 * Decides whether the open panels keep an interstitial away. One modal panel that MayCover does
 * not accept is enough; MayCover knows some panels by their component and others by comparing
 * addresses with those reached through the player's data.
 */
#include "game/ui/interstitial_hold.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/panel.h"
#include "game/production/location.h"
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
    const Location* controller = player ? player->mainController : nullptr;
    // Without a location its popups cannot be recognised, so the panel holds the interstitial
    // back.
    if (!controller) return false;
    if (&panel == controller->RVBalloonPopup) return true;
    const auto& finals = controller->finalTutorial;
    return std::find(finals.begin(), finals.end(), &panel) != finals.end();
}
}  // namespace

bool PanelHoldsInterstitial(const engine::PanelStack& panels) {
    const auto& open = panels.Panels();
    // With no panel open any_of is false, and nothing is held back.
    return std::any_of(open.begin(), open.end(),
                       [](const engine::Panel* p) { return p->modal && !MayCover(p->node()); });
}

}  // namespace game
