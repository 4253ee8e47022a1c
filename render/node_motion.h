#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/engine.h"
#include "engine/math.h"
#include "render/mat4.h"

namespace render {

// Drawn-only movement of the nodes whose look asks for it, in the renderer's own state: a
// mesh with the motion "vehicle" bobs while it moves and turns smoothly where its simulated
// heading jumps; a "pop" mesh swells with an overshoot when it appears (a house growing a
// stage); a sprite with the motion "sway" swings about its foot. The nodes themselves keep
// the places the game gives them. Reduced motion stills all of it but the turning.
class NodeMotion {
  public:
    static constexpr float kTurnDegreesPerSecond = 360;
    static constexpr float kBobHeight = 0.07f;  // world units
    static constexpr double kPopSeconds = 0.4;
    static constexpr float kSwayDegrees = 7;

    // How one vehicle is drawn now.
    struct Vehicle {
        engine::Vec3 last;  // simulated position at the last update
        float yaw = 0;      // drawn heading, degrees about +y
        float lift = 0;     // drawn height above its simulated place
        float phase = 0;    // where in its bob it is, so that trucks do not bob as one
        bool moving = false;
    };

    // Looks at every active node with a motion at the engine's time.
    void Update(const engine::Engine& engine);
    // The transform that takes a node's simulated world transform to its drawn one, for it
    // and its subtree; null for a node without motion.
    const Mat4* Correction(const engine::Node& node) const;
    // A vehicle's drawn state, or null.
    const Vehicle* VehicleOf(const engine::Node& node) const;
    // The drawn scale of a "pop" mesh now; 1 when it is not popping.
    float PopScale(const engine::Node& node) const;
    // The angle a swaying sprite leans by at the engine's time, in degrees.
    static float SwayAngle(const engine::Engine& engine);

  private:
    void SeeVehicle(const engine::Node& node, bool known, double frame);
    void SeePop(const engine::Node& node, bool recent);

    double now_ = 0, lastUpdate_ = -1e9;
    bool still_ = false;
    const engine::Node* scene_ = nullptr;
    std::unordered_map<const engine::Node*, Vehicle> vehicles_;
    std::unordered_map<const engine::Node*, double> popStarts_;
    std::unordered_set<const engine::Node*> shownPops_, seenPops_;
    std::unordered_map<const engine::Node*, Mat4> corrections_;
};

}  // namespace render
