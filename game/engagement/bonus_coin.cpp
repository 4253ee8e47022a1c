/*
 * Spins a coin model over a house at a steady rate and, once caught, replaces it with a particle
 * burst and a floating label. The amount on the label comes from the location, which is told the
 * coin's house slot.
 */
#include "game/engagement/bonus_coin.h"

#include "engine/engine.h"
#include "game/engagement/balloon.h"
#include "game/engagement/balloon_reward.h"
#include "game/engagement/icon_effects.h"
#include "game/production/location.h"

namespace game {

void BonusCoin::FixedUpdate(float dt) {
    // At a step of 0.02 s the turn is 50 * 0.02 = 1 degree; a changed step length rebuilds it
    // here.
    if (dt != spinStep_) {
        spinTurn_ = engine::Quat::FromEuler({0, kSpin * dt, 0});
        spinStep_ = dt;
    }
    coinObject->localRotation = coinObject->localRotation * spinTurn_;
}

void BonusCoin::Catch() {
    engine::Engine& e = engine();
    engine::Vec3 position = coinObject->WorldPosition();
    PlayBurst(e.Instantiate(particles.path, nullptr, position));
    engine::Node* label =
        e.Instantiate(coinReward.path, nullptr, position,
                      engine::Quat::FromEuler({Balloon::kLabelPitch, Balloon::kLabelYaw, 0}));
    label->GetComponent<BalloonReward>()->SetAmount(mainController->CoinCatched(houseIndex));
    e.Destroy(node());
}

void BonusCoin::Describe(engine::FieldSet<BonusCoin>& f) {
    f.Editor("coinObject", &BonusCoin::coinObject);
    f.Editor("coinReward", &BonusCoin::coinReward);
    f.Editor("particles", &BonusCoin::particles);
    f.State("houseIndex", &BonusCoin::houseIndex);
}

}  // namespace game
