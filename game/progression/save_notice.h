#pragma once
#include <string>

namespace game {

class PlayerData;

// What the player is told about the save at this moment, on whichever screen shows it: the
// notice of the save as it opened while it lasts, else that progress cannot be saved while
// that is so; "" when there is nothing to tell. Counts the notice's time down by `dt`.
std::string TickSaveNotice(PlayerData& player, float dt);

}  // namespace game
