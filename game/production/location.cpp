/*
 * Feeds the level's income multiplier and the player's prestige into the shared bonus formula, and
 * describes Location pointers to the engine as component references.
 */
#include "game/production/location.h"

#include "game/production/level.h"
#include "game/progression/bonus_reward.h"
#include "game/progression/player_data.h"

namespace game {

double Location::Reward(int32_t count, int32_t base) const {
    return BonusReward(count, currentLevel->incomeMultiplier, PlayerData::playerData->prestige,
                       base);
}

}  // namespace game

namespace engine {

template <>
const FieldType& TypeOf<game::Location*>() {
    return field_types::ComponentRef<game::Location>();
}

}  // namespace engine
