/*
 * Gives other code one shared object, published in Awake and withdrawn in OnDestroy, for turning
 * money into price text.
 */
#include "game/progression/game_helper.h"

#include "game/progression/price_format.h"
#include "game/single_instance.h"

namespace game {

GameHelper* GameHelper::gameHelper = nullptr;

void GameHelper::Awake() {
    PublishOrRemove(*this, gameHelper);
}
void GameHelper::OnDestroy() {
    Unpublish(*this, gameHelper);
}
// The game:: prefix picks the free function; without it the method would call itself without end.
std::string GameHelper::PriceFormat(double _price) const {
    return game::PriceFormat(_price);
}

}  // namespace game
