/*
 * Shows an amount on a label whose removal is scheduled as it wakes, so its creator only has to
 * call SetAmount after instantiating it.
 */
#include "game/engagement/balloon_reward.h"

#include "engine/engine.h"
#include "game/progression/game_helper.h"

namespace game {

void BalloonReward::Awake() {
    engine().scheduler.After(*this, kLifetime, [this] { engine().Destroy(node()); });
}

void BalloonReward::SetAmount(double _amount) {
    amountText->text = "<sprite index=0> " + GameHelper::gameHelper->PriceFormat(_amount);
}

void BalloonReward::Describe(engine::FieldSet<BalloonReward>& f) {
    f.Editor("amountText", &BalloonReward::amountText);
}

}  // namespace game
