/*
 * Flies a balloon in a straight line over the play area until it arrives or is caught. Spawn has
 * to come first: it places the node and sets the target that FixedUpdate then moves towards. On
 * arrival the main controller hears BalloonDied; a catch instead asks it through BalloonCatched
 * for the amount shown on the reward label. Either way the node is destroyed.
 */
#include "game/engagement/balloon.h"

#include "engine/engine.h"
#include "game/engagement/balloon_reward.h"
#include "game/engagement/icon_effects.h"
#include "game/production/location.h"

namespace game {

void Balloon::Spawn(bool _isRV) {
    isRV = _isRV;
    engine::Random& random = engine().random;
    float x = random.Range(minX, maxX);
    float z = random.Range(minZ, maxZ);
    engine::Vec3 centre{x, kHeight, z};
    auto heading = static_cast<float>(random.Range(0, 360));
    // The random point is the middle of the flight: start and target lie kHalfCrossing away on
    // opposite sides, so the whole path is twice that long.
    engine::Vec3 offset =
        engine::Quat::FromEuler({0, -heading, 0}).Rotate({0, 0, 1}) * kHalfCrossing;
    node().SetWorldPosition(centre + offset);
    target = centre - offset;
    isMoving = true;
}

void Balloon::FixedUpdate(float dt) {
    if (!isMoving) return;
    engine::Vec3 position = node().MoveWorldTowards(target, speed * dt);
    if ((target - position).Length() > kArrival) return;
    isMoving = false;
    mainController->BalloonDied();
    engine().Destroy(node());
}

void Balloon::Catch() {
    engine::Engine& e = engine();
    // Read before the node is destroyed; the burst and the label are placed from it.
    engine::Vec3 position = node().WorldPosition();
    PlayBurst(e.Instantiate(particles.path, nullptr, position + engine::Vec3{0, kEffectHeight, 0}));
    engine::Node* label = e.Instantiate(balloonReward.path, nullptr, position,
                                        engine::Quat::FromEuler({kLabelPitch, kLabelYaw, 0}));
    label->GetComponent<BalloonReward>()->SetAmount(mainController->BalloonCatched(isRV));
    isMoving = false;
    e.Destroy(node());
}

void Balloon::Describe(engine::FieldSet<Balloon>& f) {
    f.Optional("minX", &Balloon::minX);
    f.Optional("maxX", &Balloon::maxX);
    f.Optional("minZ", &Balloon::minZ);
    f.Optional("maxZ", &Balloon::maxZ);
    f.State("target", &Balloon::target);
    f.State("isMoving", &Balloon::isMoving);
    f.Editor("speed", &Balloon::speed);
    f.Editor("particles", &Balloon::particles);
    f.Editor("balloonReward", &Balloon::balloonReward);
    f.State("isRV", &Balloon::isRV);
}

}  // namespace game
