/*
 * Gives moving meshes a smoother look without touching their nodes: vehicles turn gradually and
 * bob as they drive, and things that newly appear pop up to size. Update compares the scene with
 * what it saw last time and rebuilds the correction matrices, which the const queries then return
 * until the next Update. State is kept by node address and dropped once the node is no longer
 * seen.
 */
#include "render/node_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh_renderer.h"

namespace render {

namespace {

constexpr float kRadians = 3.14159265f / 180.0f;
// A frame further than this from the last one starts every movement afresh, as after a
// scene change or a script's jump in time.
constexpr double kLongestFrame = 0.25;
// A vehicle that moved further than this between two looks was put back on a road.
constexpr float kJump = 3;

// The heading in degrees around the y axis: 0 along +z, 90 along +x.
float Yaw(engine::Quat rotation) {
    engine::Vec3 forward = rotation.Rotate({0, 0, 1});
    return std::atan2(forward.x, forward.z) / kRadians;
}

// Brings an angle into -180 to 180, so a difference of 350 becomes -10 and turns go the short way.
float Wrapped(float degrees) {
    return std::remainder(degrees, 360.0f);
}

// Grows past 1 a little, then settles.
float BackOut(float t) {
    // Runs from 0 at t = 0 to 1 at t = 1, with a peak of about 1.1 near t = 0.58.
    float u = t - 1;
    return 1 + 2.70158f * u * u * u + 1.70158f * u * u;
}

// Moves `pivot` to the origin, scales and turns there, then places it at `moved`. The pivots are
// world positions, so the result acts after the node's own world transform.
Mat4 About(engine::Vec3 pivot, engine::Vec3 moved, engine::Quat turn, float scale) {
    return Mat4::Trs(moved, turn, {scale, scale, scale}) * Mat4::Trs(pivot * -1.0f, {}, {1, 1, 1});
}

}  // namespace

void NodeMotion::Update(const engine::Engine& e) {
    double frame = e.time - lastUpdate_;
    bool recent = frame >= 0 && frame <= kLongestFrame && scene_ == &e.scenes.SceneRoot();
    now_ = e.time;
    still_ = e.reducedMotion;
    scene_ = &e.scenes.SceneRoot();
    corrections_.clear();
    seenPops_.clear();
    std::unordered_map<const engine::Node*, Vehicle> before = std::move(vehicles_);
    vehicles_.clear();
    for (auto* root : {&e.scenes.PersistentRoot(), &e.scenes.SceneRoot()}) {
        for (const auto* mesh : root->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (mesh->motion.empty() || !mesh->enabled || !mesh->node().ActiveInHierarchy())
                continue;
            const engine::Node& node = mesh->node();
            if (mesh->motion == "vehicle") {
                auto found = before.find(&node);
                // Carries the state over before SeeVehicle looks it up; that lookup would
                // otherwise create an empty entry.
                if (found != before.end()) vehicles_[&node] = found->second;
                SeeVehicle(node, recent && found != before.end(), frame);
            } else if (mesh->motion == "pop") {
                SeePop(node, recent);
            }
        }
    }
    std::erase_if(popStarts_, [&](const auto& entry) {
        return !seenPops_.count(entry.first) || now_ - entry.second >= kPopSeconds;
    });
    // Replaced only after the loop, because SeePop needs the set of the previous update to tell
    // what is new.
    shownPops_ = seenPops_;
    lastUpdate_ = e.time;
}

void NodeMotion::SeeVehicle(const engine::Node& node, bool known, double frame) {
    engine::Vec3 position = node.WorldPosition();
    float simulated = Yaw(node.WorldRotation());
    Vehicle& v = vehicles_[&node];
    if (!known || (position - v.last).Length() > kJump) {
        v.yaw = simulated;
        // A phase taken from the position keeps vehicles from bobbing in step.
        v.phase = position.x * 1.3f + position.z * 0.7f;
        v.moving = false;
    } else {
        float step = kTurnDegreesPerSecond * static_cast<float>(frame);
        // From 170 towards -170 the difference -340 wraps to 20, so with a step of 5 the yaw
        // becomes 175 rather than going all the way round.
        v.yaw = Wrapped(v.yaw + std::clamp(Wrapped(simulated - v.yaw), -step, step));
        v.moving = (position - v.last).Length() > 1e-4f;
    }
    v.last = position;
    v.lift = still_ || !v.moving
                 ? 0
                 : kBobHeight * (0.5f + 0.5f * std::sin(static_cast<float>(now_) * 11 + v.phase));
    // The node already has the simulated heading, so only the difference is applied: shown 175
    // against simulated -170 gives a turn of -15.
    engine::Quat turn = engine::Quat::FromEuler({0, Wrapped(v.yaw - simulated), 0});
    corrections_[&node] = About(position, position + engine::Vec3{0, v.lift, 0}, turn, 1);
}

void NodeMotion::SeePop(const engine::Node& node, bool recent) {
    seenPops_.insert(&node);
    // After a break in time or a new scene nothing pops, so what was there from the start simply
    // appears. A node hidden for an update and shown again does pop.
    if (recent && !still_ && !shownPops_.count(&node)) popStarts_[&node] = now_;
    float scale = PopScale(node);
    // At full size no matrix is stored, and Correction returns null.
    if (scale != 1) {
        engine::Vec3 at = node.WorldPosition();
        corrections_[&node] = About(at, at, {}, scale);
    }
}

const Mat4* NodeMotion::Correction(const engine::Node& node) const {
    auto found = corrections_.find(&node);
    return found == corrections_.end() ? nullptr : &found->second;
}

const NodeMotion::Vehicle* NodeMotion::VehicleOf(const engine::Node& node) const {
    auto found = vehicles_.find(&node);
    return found == vehicles_.end() ? nullptr : &found->second;
}

float NodeMotion::PopScale(const engine::Node& node) const {
    auto found = popStarts_.find(&node);
    if (found == popStarts_.end()) return 1;
    auto t = static_cast<float>((now_ - found->second) / kPopSeconds);
    // Starts at 0.6 of the size, overshoots to about 1.04 and ends at 1.
    return t >= 1 ? 1 : 0.6f + 0.4f * BackOut(t);
}

float NodeMotion::SwayAngle(const engine::Engine& e) {
    // Depends on the engine's time alone, so it needs no Update; one swing takes about 3.3
    // seconds.
    return e.reducedMotion ? 0 : kSwayDegrees * std::sin(static_cast<float>(e.time) * 1.9f);
}

}  // namespace render
