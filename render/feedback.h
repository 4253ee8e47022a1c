#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"
#include "render/number_text.h"

namespace render {

// The screen's answer to what the game does, in the renderer's own state: at each paid
// delivery a "+$…" rises and fades over the house and coins fly from there to the money
// counter, whose number then rolls up to its new value. Nothing here changes the game:
// labels keep their texts, nodes their places. Under the engine's reduced motion none of
// it is shown and counters show their text at once.
class Feedback {
  public:
    static constexpr double kFloatSeconds = 0.9, kCoinSeconds = 0.6, kRollSeconds = 0.6;
    static constexpr int kCoinsPerDelivery = 5;
    static constexpr double kCoinStagger = 0.07;    // between the coins of one delivery
    static constexpr double kLargestRolled = 1e15;  // longer numbers change at once

    // A "+$…" over a house now: where it started in the world, how far it has risen in
    // reference pixels and how opaque it is.
    struct Floater {
        std::string text;
        engine::Vec3 world;
        float rise = 0;
        float alpha = 1;
    };
    // A coin on its way, in screen pixels.
    struct Coin {
        engine::Vec3 at;
        float size = 0;
        float alpha = 1;
    };

    // Reads the signals sent since the last call and the counters' texts.
    void Update(const engine::Engine& engine);
    std::vector<Floater> Floaters(double now) const;
    // The coins in flight, from their house toward the counter's icon.
    std::vector<Coin> Coins(const engine::Engine& engine) const;
    // What a counter's label shows now: its own text, or a number rolling toward it.
    std::string CounterText(const engine::Label& label, double now) const;
    // Anything is moving: a text, a coin or a rolling number.
    bool Busy(double now) const;

  private:
    struct Paid {
        std::string text;
        engine::Vec3 world;
        double start = 0;
    };
    struct Roll {
        std::string seen;  // the label's text at the last update
        NumberText target;
        double from = 0;
        double start = -1e9;
        bool rolling = false;
        double ShownValue(double now) const;
    };
    void WatchCounters(const engine::Engine& engine, bool recent);

    uint64_t lastSignal_ = 0;
    double lastUpdate_ = -1e9;
    std::vector<Paid> paid_;
    std::unordered_map<const engine::Label*, Roll> rolls_;
    engine::Vec3 counterIcon_;  // screen pixels
    bool hasCounter_ = false;
};

}  // namespace render
