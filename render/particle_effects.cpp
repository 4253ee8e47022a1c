/*
 * Turns changes in the emitters' counters into bursts, and bursts into screen pieces. Update
 * compares each emitter with the counts it saw last and records kind, place, start time and seed.
 * Pieces stores nothing: it works out every position from a burst's age and seed, so the same time
 * and camera give the same picture. Update goes first in a frame, since dropping spent bursts
 * keeps the age Pieces uses within 0..1.
 */
#include "render/particle_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/effects.h"

namespace render {

namespace {

// In seconds. Coins, packages and unknown kinds get 0.8; Pieces divides by this, so it must never
// be 0.
double Lifetime(const std::string& kind) {
    return kind == "confetti" ? 2.2 : kind == "smoke" ? 1.6 : 0.8;
}

// Bursts that fly about; reduced motion keeps only the slow smoke.
bool Moves(const std::string& kind) {
    return kind != "smoke";
}

// A repeatable pseudo-random number in 0..1 for piece `i` of a burst.
float Noise(uint32_t seed, uint32_t i) {
    // Unsigned arithmetic wraps, which the mixing relies on. The 24 bits kept at the end fit a
    // float exactly, so both 0 and 1 can come out.
    uint32_t x = seed * 747796405u + i * 2891336453u;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
}

const engine::Color kConfetti[] = {{1, 0.36f, 0.4f, 1},
                                   {1, 0.8f, 0.2f, 1},
                                   {0.3f, 0.7f, 1, 1},
                                   {0.45f, 0.85f, 0.35f, 1},
                                   {0.75f, 0.45f, 1, 1}};

}  // namespace

void ParticleEffects::Update(engine::Engine& e) {
    // Entries not marked alive again by the walk are erased below, so no key of a vanished emitter
    // lingers to be matched by a new one at the same address.
    for (auto& [emitter, seen] : seen_) seen.alive = false;
    for (auto* root : {&e.scenes.PersistentRoot(), &e.scenes.SceneRoot()}) {
        for (auto* emitter : root->GetComponentsInChildren<engine::ParticleEmitter>()) {
            auto [it, fresh] = seen_.try_emplace(emitter);
            Seen& seen = it->second;
            seen.alive = true;
            // An emitter seen for the first time only has its counts recorded, so earlier plays
            // start nothing. Several plays between two updates make one burst.
            bool fired =
                !fresh && (emitter->playCount > seen.plays || emitter->emitted > seen.emitted);
            // Stored even when the burst is held back, so it does not go off late once the node or
            // the motion is enabled.
            seen.plays = emitter->playCount;
            seen.emitted = emitter->emitted;
            if (fired && !emitter->effect.empty() && emitter->node().ActiveInHierarchy() &&
                !(e.reducedMotion && Moves(emitter->effect)))
                bursts_.push_back(
                    {emitter->effect, emitter->node().WorldPosition(), e.time, nextSeed_++});
        }
    }
    std::erase_if(seen_, [](const auto& entry) { return !entry.second.alive; });
    std::erase_if(bursts_, [&](const Burst& b) {
        return e.time - b.start > Lifetime(b.kind) || (e.reducedMotion && Moves(b.kind));
    });
}

std::vector<ParticleEffects::Piece> ParticleEffects::Pieces(const engine::Engine& e) const {
    std::vector<Piece> pieces;
    const engine::Camera* camera = e.MainCamera();
    if (!camera) return pieces;
    float scale = engine::UiScale(e);
    for (const Burst& b : bursts_) {
        auto at = camera->WorldToScreenPoint(b.origin);
        if (!at) continue;
        float t = static_cast<float>((e.time - b.start) / Lifetime(b.kind));
        float fade = 1 - t * t;
        if (b.kind == "coins" || b.kind == "packages") {
            // A coin rises about 60 px and fades.
            float size = 64 * scale;
            // Eases out from 40 to 100 units above the origin: at t = 0.5 it is 60 * 0.75 + 40 =
            // 85.
            float rise = 60 * scale * (1 - (1 - t) * (1 - t)) + 40 * scale;
            pieces.push_back(
                {b.kind, {at->x - size / 2, at->y - rise - size / 2, size, size}, {1, 1, 1, fade}});
        } else if (b.kind == "confetti") {
            // Enough pieces, large and long enough, to be seen over the popup it celebrates.
            for (uint32_t i = 0; i < 64; ++i) {
                // With 64 pieces, the offsets 0, 100 and 200 keep the numbers for angle, speed and
                // turn from overlapping.
                float angle = Noise(b.seed, i) * 6.2832f;
                float speed = (160 + 260 * Noise(b.seed, i + 100)) * scale;
                float x = at->x + std::cos(angle) * speed * t;
                // Screen y grows downwards: the shared part lifts pieces until t is about 0.24,
                // then drops them to 220 units below the origin at t = 1.
                float y =
                    at->y - std::sin(angle) * speed * t - 200 * scale * t + 420 * scale * t * t;
                float w = 26 * scale, h = 14 * scale;
                engine::Color c = kConfetti[i % 5];
                c.a = fade;
                float turn = std::fmod(Noise(b.seed, i + 200) + t * 3, 1.0f);
                pieces.push_back({b.kind, {x - w / 2, y - h / 2, w, h}, c, turn});
            }
        } else if (b.kind == "smoke") {
            for (uint32_t i = 0; i < 3; ++i) {
                // Each puff starts 0.2 later on the stretched clock: the first is done at t =
                // 0.71, the third starts at 0.29 and ends at 1.
                float local = std::clamp(t * 1.4f - static_cast<float>(i) * 0.2f, 0.0f, 1.0f);
                float size = (30 + 50 * local) * scale;
                float y = at->y - (20 + 120 * local) * scale;
                float x = at->x + (Noise(b.seed, i) - 0.5f) * 40 * scale;
                pieces.push_back({b.kind,
                                  {x - size / 2, y - size / 2, size, size},
                                  {0.92f, 0.92f, 0.95f, 0.7f * (1 - local)}});
            }
        }
    }
    return pieces;
}

}  // namespace render
