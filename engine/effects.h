#pragma once
#include <string>

#include "engine/component.h"
#include "engine/field_set.h"

namespace engine {

// A particle emitter as state: the renderer gives it a body, picked by its effect's name
// ("coins", "packages", "confetti", "smoke").
class ParticleEmitter : public Component {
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

// A sound source: one-shot clips by name; the audio backend plays them.
class AudioSource : public Component {
  public:
    std::string lastClip;
    int playCount = 0;
    bool paused = false;
    void PlayOneShot(const std::string& clip) {
        lastClip = clip;
        ++playCount;
    }
    static void Describe(FieldSet<AudioSource>& f) {
        f.State("lastClip", &AudioSource::lastClip);
        f.State("playCount", &AudioSource::playCount);
        f.State("paused", &AudioSource::paused);
    }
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
