#pragma once
#include <optional>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace engine {
class Camera;
}

namespace game {

class Location;

// A lucky balloon crossing the sky in a straight line; tapped, it pays, or, as an advertising
// balloon, offers twenty times as much for watching a video.
class Balloon : public engine::Component {
  public:
    Balloon() { hooks = kFixedUpdate; }

    static constexpr float kHeight = 15;            // the flight's height
    static constexpr float kCrossingSeconds = 20;   // a crossing lasts as long on every screen
    static constexpr float kArrival = 0.1f;         // closer than this to the target, it is gone
    static constexpr float kEffectHeight = 3;       // the catch effect, above the balloon
    static constexpr float kLabelPitch = -35.991f;  // the amount label faces the camera
    static constexpr float kLabelYaw = -22.394f;

    Location* mainController = nullptr;
    engine::Vec3 target;
    bool isMoving = false;
    float speed = 0;  // world units a second, for this crossing to last kCrossingSeconds
    engine::Prefab particles;
    engine::Prefab balloonReward;
    bool isRV = false;

    // Starts a crossing of the screen from one side to the other, at random heights within the
    // play area, so that the whole balloon stays clear of the interface's strips.
    void Spawn(bool _isRV);
    // A tap: the effect, the amount label with what the catch pays or offers, and it is gone.
    void Catch();
    void FixedUpdate(float dt) override;
    static void Describe(engine::FieldSet<Balloon>& f);

  private:
    // How far the balloon's pictures reach from its place on the screen.
    struct Reach {
        float up = 0, down = 0, side = 0;
    };
    Reach ReachAt(const engine::Camera& camera, engine::Vec3 at);
    // The flight's ends: beyond the screen's left and right edges, at the shares `from` and
    // `to` of the heights the balloon may fly at in `area`.
    std::optional<std::pair<engine::Vec3, engine::Vec3>> Crossing(const engine::Camera& camera,
                                                                  const engine::ScreenRect& area,
                                                                  float from, float to);
};

}  // namespace game
