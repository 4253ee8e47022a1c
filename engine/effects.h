#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/field_set.h"

namespace engine {

// A particle emitter as state: the renderer gives it a body, picked by its effect's name
// ("coins", "packages", "confetti", "smoke").
class ParticleEmitter final : public Component {
  public:
    std::string effect;
    int playCount = 0;
    int emitted = 0;
    void Play() { ++playCount; }
    void Emit(int count) { emitted += count; }
    static void Describe(FieldSet<ParticleEmitter>& f) {
        f.Optional("effect", &ParticleEmitter::effect);
        f.State("playCount", &ParticleEmitter::playCount);
        f.State("emitted", &ParticleEmitter::emitted);
    }
};

// A sound source: one-shot clips by name, and a clip it loops while its node is shown (the
// music). The audio backend plays them; without one they are only counted.
class AudioSource : public Component {
  public:
    static constexpr size_t kMaxQueued = 8;  // one-shots kept for the backend between frames

    std::string clip;  // looped while active, when `loop` is set
    bool loop = false;
    float volume = 1;
    std::string lastClip;
    int playCount = 0;
    bool paused = false;

    // Plays `clip` once, over whatever the source is playing.
    void PlayOneShot(const std::string& oneShot) {
        lastClip = oneShot;
        ++playCount;
        if (queued_.size() == kMaxQueued) queued_.erase(queued_.begin());
        queued_.push_back(oneShot);
    }
    // The one-shots asked for since the last call, oldest first.
    std::vector<std::string> TakeOneShots() { return std::exchange(queued_, {}); }
    // The looped clip should be heard now.
    bool IsLooping() const { return loop && !clip.empty() && IsActiveAndEnabled(); }

    static void Describe(FieldSet<AudioSource>& f) {
        f.Optional("clip", &AudioSource::clip);
        f.Optional("loop", &AudioSource::loop);
        f.Optional("volume", &AudioSource::volume);
        f.State("lastClip", &AudioSource::lastClip);
        f.State("playCount", &AudioSource::playCount);
        f.State("paused", &AudioSource::paused);
    }

  private:
    std::vector<std::string> queued_;
};

// An animator that the game only enables or disables.
class Animator : public Component {
  public:
    std::string clip;
    static void Describe(FieldSet<Animator>& f) {
        f.Optional("clip", &Animator::clip);
        f.State("enabled", &Animator::enabled);
    }
};

}  // namespace engine
