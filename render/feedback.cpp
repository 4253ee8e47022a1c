/*
 * Turns "paid" signals and changed counter texts into floating texts, flying coins and rolling
 * numbers. Update collects the state once per call; Floaters, Coins and CounterText then compute
 * what to show from start times and the time asked for, without changing anything. WatchCounters
 * also records where the coins should land, so Coins gives nothing until a counter has been found.
 */
#include "render/feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace render {

namespace {

float EaseOut(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}

// The longest any part of a delivery's answer stays on the screen.
double PaidSeconds() {
    // With the present constants this is max(0.9, 0.6 + 0.07 * 5) = 0.95 seconds. The last coin
    // starts after 0.28 and lands at 0.88, so no entry is dropped while a part of it still shows.
    return std::max(Feedback::kFloatSeconds,
                    Feedback::kCoinSeconds + Feedback::kCoinStagger * Feedback::kCoinsPerDelivery);
}

}  // namespace

double Feedback::Roll::ShownValue(double now) const {
    float t = std::clamp(static_cast<float>((now - start) / kRollSeconds), 0.0f, 1.0f);
    return from + (target.value - from) * EaseOut(t);
}

void Feedback::Update(const engine::Engine& e) {
    // A new run starts its signals and its clock again.
    if (e.signals.LastId() < lastSignal_ || e.time < lastUpdate_) {
        // Id 0 makes the loop below read the new run's signals from the start, and the far past
        // time keeps the first texts of the run from rolling.
        lastSignal_ = 0;
        lastUpdate_ = -1e9;
        paid_.clear();
    }
    for (const engine::Signal& s : e.signals.After(lastSignal_))
        if (s.name == "paid" && e.time - s.time < PaidSeconds())
            paid_.push_back({s.text, s.position, s.time});
    // Moves on even under reduced motion, so deliveries made meanwhile are not replayed when
    // motion is turned back on.
    lastSignal_ = e.signals.LastId();
    std::erase_if(paid_, [&](const Paid& p) { return e.time - p.start >= PaidSeconds(); });
    if (e.reducedMotion) paid_.clear();
    // A change seen long after the last look happened too long ago to roll now.
    bool recent = e.time - lastUpdate_ <= kRollSeconds && !e.reducedMotion;
    WatchCounters(e, recent);
    lastUpdate_ = e.time;
}

void Feedback::WatchCounters(const engine::Engine& e, bool recent) {
    // Built anew on each call, so labels that have gone or are inactive drop out of `rolls_`.
    // Their addresses serve only as keys there.
    std::unordered_map<const engine::Label*, Roll> live;
    hasCounter_ = false;
    for (auto* root : {&e.scenes.PersistentRoot(), &e.scenes.SceneRoot()}) {
        for (const engine::Counter* counter : root->GetComponentsInChildren<engine::Counter>()) {
            const auto* label = counter->node().GetComponent<engine::Label>();
            if (!label || !counter->node().ActiveInHierarchy()) continue;
            auto known = rolls_.find(label);
            Roll roll = known == rolls_.end() ? Roll{} : known->second;
            if (roll.seen != label->text) {
                auto before = NumberText::Parse(roll.seen);
                auto after = NumberText::Parse(label->text);
                // A change in the middle of a roll starts from the number on the screen, not from
                // the old target. Halfway in time from 100 to 200 the label shows 187.5, so a new
                // text of 300 rolls on from 187.5. Falling numbers and changed units are shown at
                // once.
                double shown = roll.rolling ? roll.ShownValue(e.time) : before ? before->value : 0;
                roll.rolling = recent && before && after && before->SameUnit(*after) &&
                               after->value > shown && after->value < kLargestRolled;
                if (roll.rolling) {
                    roll.from = shown;
                    roll.start = e.time;
                    roll.target = *after;
                }
                roll.seen = label->text;
            }
            if (roll.rolling && e.time - roll.start >= kRollSeconds) roll.rolling = false;
            live[label] = roll;
            // The first active counter with a label is where the coins land, and the persistent
            // root is searched before the scene. Without an icon widget they aim at the middle of
            // the label's left edge.
            if (hasCounter_) continue;
            hasCounter_ = true;
            const engine::Widget* icon =
                counter->icon ? counter->icon->GetComponent<engine::Widget>() : nullptr;
            engine::ScreenRect r = icon ? icon->Rect() : label->Rect();
            counterIcon_ = icon ? r.Center() : engine::Vec3{r.left, r.top + r.height * 0.5f, 0};
        }
    }
    rolls_ = std::move(live);
}

std::vector<Feedback::Floater> Feedback::Floaters(double now) const {
    std::vector<Floater> out;
    for (const Paid& p : paid_) {
        auto t = static_cast<float>((now - p.start) / kFloatSeconds);
        if (t < 0 || t > 1) continue;
        // Fades in over the first tenth, stays opaque until 0.55, then fades out: at t = 0.775
        // alpha is 0.225 / 0.45 = 0.5.
        float alpha = t < 0.1f ? t / 0.1f : t > 0.55f ? (1 - t) / 0.45f : 1.0f;
        out.push_back({p.text, p.world, 70 * EaseOut(t), alpha});
    }
    return out;
}

std::vector<Feedback::Coin> Feedback::Coins(const engine::Engine& e) const {
    std::vector<Coin> out;
    const engine::Camera* camera = e.MainCamera();
    if (!camera || !hasCounter_) return out;
    float scale = engine::UiScale(e);
    for (const Paid& p : paid_) {
        auto from = camera->WorldToScreenPoint(p.world);
        if (!from) continue;
        for (int i = 0; i < kCoinsPerDelivery; ++i) {
            auto t = static_cast<float>((e.time - p.start - kCoinStagger * i) / kCoinSeconds);
            if (t < 0 || t > 1) continue;
            // Along a curve that swings out to one side and up, quicker toward the end.
            float u = t * t * (3 - 2 * t);
            // The five coins get offsets of -2 to 2 times 60 scaled pixels, so they fan out evenly
            // and the middle one bends straight up.
            float side = static_cast<float>(i - kCoinsPerDelivery / 2) * 60 * scale;
            engine::Vec3 bend{(from->x + counterIcon_.x) * 0.5f + side,
                              std::min(from->y, counterIcon_.y) - 120 * scale, 0};
            // The weights of a quadratic curve, which add up to 1: it starts exactly at the house
            // and ends exactly at the counter, while `bend` only pulls it aside.
            engine::Vec3 a = *from * ((1 - u) * (1 - u)), b = bend * (2 * u * (1 - u)),
                         c = counterIcon_ * (u * u);
            float alpha = t > 0.9f ? (1 - t) / 0.1f : 1.0f;
            out.push_back({a + b + c, 60 * scale * (1 - 0.3f * u), alpha});
        }
    }
    return out;
}

std::string Feedback::CounterText(const engine::Label& label, double now) const {
    auto found = rolls_.find(&label);
    if (found == rolls_.end() || !found->second.rolling) return label.text;
    return found->second.target.With(found->second.ShownValue(now));
}

// Compares times itself rather than relying on the stored lists and flags, which change only in
// Update and may be out of date at `now`.
bool Feedback::Busy(double now) const {
    for (const Paid& p : paid_)
        if (now - p.start < PaidSeconds()) return true;
    for (const auto& [label, roll] : rolls_)
        if (roll.rolling && now - roll.start < kRollSeconds) return true;
    return false;
}

}  // namespace render
