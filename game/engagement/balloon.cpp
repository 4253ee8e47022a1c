#include "game/engagement/balloon.h"

#include <algorithm>
#include <utility>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "game/engagement/balloon_reward.h"
#include "game/engagement/icon_effects.h"
#include "game/production/location.h"

namespace game {

namespace {
// Room left around the pictures: the badge sways, and a rounded edge is no edge.
constexpr float kReachMargin = 1.1f;
// How far beyond each side of the screen a crossing begins and ends, in screen widths: a
// balloon is seen for about fourteen of its twenty seconds, which keeps the catches of an hour
// (whose rewards grow with each one) where the balance of a location expects them.
constexpr float kBeyondTheSide = 0.2f;

// The point of the flight's plane that the screen pixel shows, if the pixel looks down on it.
std::optional<engine::Vec3> OnFlightPlane(const engine::Camera& camera, engine::Vec3 pixel) {
    engine::Ray ray = camera.ScreenPointToRay(pixel);
    if (ray.direction.y >= -1e-4f) return std::nullopt;
    float t = (Balloon::kHeight - ray.origin.y) / ray.direction.y;
    if (t <= 0) return std::nullopt;
    return ray.origin + ray.direction * t;
}
}  // namespace

void Balloon::Spawn(bool _isRV) {
    isRV = _isRV;
    engine::Engine& e = engine();
    float from = e.random.Range(0.0f, 1.0f);
    float to = e.random.Range(0.0f, 1.0f);
    bool leftward = e.random.Range(0, 2) == 1;
    const engine::Camera* camera = e.MainCamera();
    auto ends = camera ? Crossing(*camera, engine::PlayArea(e), from, to) : std::nullopt;
    // Without a view of the sky there is no crossing: the balloon is gone at the next step.
    if (!ends) ends = {node().WorldPosition(), node().WorldPosition()};
    if (leftward) std::swap(ends->first, ends->second);
    node().SetWorldPosition(ends->first);
    target = ends->second;
    speed = (target - ends->first).Length() / kCrossingSeconds;
    isMoving = true;
}

Balloon::Reach Balloon::ReachAt(const engine::Camera& camera, engine::Vec3 at) {
    node().SetWorldPosition(at);
    Reach reach;
    auto centre = camera.WorldToScreenPoint(at);
    if (!centre) return reach;
    for (auto* sprite : node().GetComponentsInChildren<engine::Sprite>()) {
        auto r = engine::SpriteRect(*sprite, camera);
        if (!r) continue;
        reach.up = std::max(reach.up, (centre->y - r->top) * kReachMargin);
        reach.down = std::max(reach.down, (r->top + r->height - centre->y) * kReachMargin);
        reach.side =
            std::max(reach.side, (std::max(centre->x - r->left, r->left + r->width - centre->x)) *
                                     kReachMargin);
    }
    return reach;
}

std::optional<std::pair<engine::Vec3, engine::Vec3>> Balloon::Crossing(
    const engine::Camera& camera, const engine::ScreenRect& area, float from, float to) {
    float middle = area.left + area.width * 0.5f, bottom = area.top + area.height;
    auto high = OnFlightPlane(camera, {middle, area.top, 0});
    auto low = OnFlightPlane(camera, {middle, bottom, 0});
    if (!high || !low) return std::nullopt;
    // Nearer the camera the balloon is drawn larger: the larger reach of the two edges holds.
    Reach a = ReachAt(camera, *high), b = ReachAt(camera, *low);
    Reach reach{std::max(a.up, b.up), std::max(a.down, b.down), std::max(a.side, b.side)};
    float least = area.top + reach.up, most = bottom - reach.down;
    if (most < least) least = most = (least + most) * 0.5f;
    // It drifts in from beyond one side and out beyond the other.
    auto width = static_cast<float>(engine().screenWidth);
    float beyond = reach.side + width * kBeyondTheSide;
    auto start = OnFlightPlane(camera, {-beyond, least + (most - least) * from, 0});
    auto end = OnFlightPlane(camera, {width + beyond, least + (most - least) * to, 0});
    if (!start || !end) return std::nullopt;
    return std::pair{*start, *end};
}

void Balloon::FixedUpdate(float dt) {
    if (!isMoving) return;
    engine::Vec3 position = engine::MoveTowards(node().WorldPosition(), target, speed * dt);
    node().SetWorldPosition(position);
    if ((target - position).Length() > kArrival) return;
    isMoving = false;
    mainController->BalloonDied();
    engine().Destroy(node());
}

void Balloon::Catch() {
    engine::Engine& e = engine();
    engine::Vec3 position = node().WorldPosition();
    PlayBurst(e.Instantiate(particles.path, nullptr, position + engine::Vec3{0, kEffectHeight, 0}));
    engine::Node* label = e.Instantiate(balloonReward.path, nullptr, position,
                                        engine::Quat::FromEuler({kLabelPitch, kLabelYaw, 0}));
    label->GetComponent<BalloonReward>()->SetAmount(mainController->BalloonCatched(isRV));
    isMoving = false;
    e.Destroy(node());
}

void Balloon::Describe(engine::FieldSet<Balloon>& f) {
    f.State("target", &Balloon::target);
    f.State("isMoving", &Balloon::isMoving);
    f.State("speed", &Balloon::speed);
    f.Editor("particles", &Balloon::particles);
    f.Editor("balloonReward", &Balloon::balloonReward);
    f.State("isRV", &Balloon::isRV);
}

}  // namespace game
