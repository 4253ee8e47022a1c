/*
 * Adds money or deliveries for debugging, and switches its own node off on waking when the engine
 * is not in debug mode.
 */
#include "game/ui/money_button.h"

#include "engine/engine.h"
#include "game/actions/player_actions.h"
#include "game/progression/player_data.h"

namespace game {

void MoneyButton::Awake() {
    if (!engine().debug) node().SetActive(false);
}

void MoneyButton::AddMoney() {
    actions::GiveMoney(static_cast<double>(money));
}

void MoneyButton::AddDeliveries() {
    // Raises the count directly, so 250 becomes 350; playerData must exist by then.
    PlayerData::playerData->deliveriesAmount += 100;
}

void MoneyButton::Describe(engine::FieldSet<MoneyButton>& f) {
    f.Editor("money", &MoneyButton::money);
    f.Method("AddMoney", &MoneyButton::AddMoney);
    f.Method("AddDeliveries", &MoneyButton::AddDeliveries);
}

}  // namespace game
