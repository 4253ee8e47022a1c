#include "game/progression/save_notice.h"

#include <algorithm>

#include "game/progression/player_data.h"

namespace game {

std::string TickSaveNotice(PlayerData& player, float dt) {
    std::string text;
    if (player.saveNoticeSecondsLeft > 0) {
        text = player.saveNotice;
        player.saveNoticeSecondsLeft = std::max(0.0f, player.saveNoticeSecondsLeft - dt);
        if (player.saveNoticeSecondsLeft == 0) player.saveNotice.clear();
    }
    // A save that cannot be written is told while it lasts; the reason is in the log.
    if (text.empty() && !player.saveProblem.empty()) text = "Progress can't be saved right now";
    return text;
}

}  // namespace game
