#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "audio/synth.h"

namespace engine {
class AudioSource;
class Engine;
}  // namespace engine

namespace audio {

// Gives the engine's sound sources a body through OpenAL: each one-shot they ask for starts
// a voice, a looping source plays its clip while it is shown, and everything holds while the
// engine's sound is paused. Without a sound device it stays silent and says so once.
class OpenAlOutput {
  public:
    explicit OpenAlOutput(const std::vector<Clip>& clips);
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    bool open() const { return context_ != nullptr; }
    // Holds the whole output (the page or window is hidden and runs no frames that would
    // pause the voices) or lets it go on where it was.
    void Hold(bool held);
    // Brings the voices in line with the sources; once a frame.
    void Update(engine::Engine& engine);
    // The voices heard at this moment: started, not paused and not ended.
    int SoundingVoices() const;

  private:
    struct Voice {
        ALuint source = 0;
        const engine::AudioSource* owner = nullptr;  // compared, never followed
        std::string clip;
        bool loop = false;
    };
    void Sync(engine::AudioSource& source, bool held);
    void Start(const engine::AudioSource& owner, const std::string& clip, bool loop);
    // Stops and frees the voices that `keep` rejects.
    template <class F>
    void Release(F&& keep);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::unordered_map<std::string, ALuint> buffers_;
    std::vector<Voice> voices_;
    std::vector<ALuint> idle_;
};

}  // namespace audio
