#pragma once
#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"

namespace game {

class Location;

// A lucky balloon crossing the sky in a straight line; tapped, it pays, or, as an advertising
// balloon, offers twenty times as much for watching a video.
class Balloon : public engine::Component {
  public:
    Balloon() { hooks = kFixedUpdate; }

    static constexpr float kHeight = 15;            // the flight's height
    static constexpr float kHalfCrossing = 50;      // from the centre to either end
    static constexpr float kArrival = 0.1f;         // closer than this to the target, it is gone
    static constexpr float kEffectHeight = 3;       // the catch effect, above the balloon
    static constexpr float kLabelPitch = -35.991f;  // the amount label faces the camera
    static constexpr float kLabelYaw = -22.394f;

    Location* mainController = nullptr;
    engine::Vec3 target;
    bool isMoving = false;
    float speed = 5;
    engine::Prefab particles;
    engine::Prefab balloonReward;
    bool isRV = false;

    // Starts a crossing through a random point of the flight area, in a random heading.
    void Spawn(bool _isRV);
    // A tap: the effect, the amount label with what the catch pays or offers, and it is gone.
    void Catch();
    void FixedUpdate(float dt) override;
    static void Describe(engine::FieldSet<Balloon>& f);

  private:
    // The flight area over the town, where each crossing's centre lies; a scene may move it.
    float minX = -29, maxX = -7, minZ = -6, maxZ = 40;
};

}  // namespace game
