/*
 * Plays the clips by matching a pool of OpenAL sources to the engine's audio sources once a frame.
 * The constructor loads each clip into a buffer found by name. Update first releases voices that
 * have ended or lost their owner, then Sync starts, pauses and sets the volume of the rest. An
 * OpenAL source sits either in voices_ or in idle_: Start moves it to the first, Release back to
 * the second. A null context_ means silence, and voices_ then stays empty.
 */
#include "audio/openal_output.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "engine/effects.h"
#include "engine/engine.h"

namespace audio {

namespace {
// Also bounds the OpenAL sources created, since Start makes one only when idle_ is empty and
// voices_ is below this.
constexpr size_t kMaxVoices = 32;

// Acts only on the opposite state: alSourcePlay would restart a playing source from its beginning
// and replay a one-shot that has ended.
void SetPlaying(ALuint source, bool playing) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (!playing && state == AL_PLAYING) alSourcePause(source);
    if (playing && state == AL_PAUSED) alSourcePlay(source);
}

// A paused source does not count as finished, so a held one-shot keeps its voice.
bool Finished(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
}
}  // namespace

OpenAlOutput::OpenAlOutput(const std::vector<Clip>& clips) {
    device_ = alcOpenDevice(nullptr);
    if (device_) context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        std::fprintf(stderr, "warning: no sound device; the game plays without sound\n");
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        return;
    }
    for (const Clip& clip : clips) {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // OpenAL copies the samples, so the clips need not outlive the constructor. The size is in
        // bytes: one second is 44100 samples, 88200 bytes.
        alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), kSampleRate);
        buffers_[clip.name] = buffer;
    }
}

OpenAlOutput::~OpenAlOutput() {
    if (context_) {
        // Keeping nothing moves every source to idle_ and detaches its buffer; OpenAL refuses to
        // delete a buffer still attached to a source.
        Release([](const Voice&) { return false; });
        if (!idle_.empty()) alDeleteSources(static_cast<ALsizei>(idle_.size()), idle_.data());
        for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

void OpenAlOutput::Hold(bool held) {
    if (!context_ || !alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) return;
    using DeviceCall = void (*)(ALCdevice*);
    auto call = reinterpret_cast<DeviceCall>(
        alcGetProcAddress(device_, held ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (call) call(device_);
}

void OpenAlOutput::Update(engine::Engine& engine) {
    if (!context_) return;
    std::vector<engine::AudioSource*> sources =
        engine.scenes.PersistentRoot().GetComponentsInChildren<engine::AudioSource>();
    auto inScene = engine.scenes.SceneRoot().GetComponentsInChildren<engine::AudioSource>();
    sources.insert(sources.end(), inScene.begin(), inScene.end());
    std::unordered_set<const engine::AudioSource*> live(sources.begin(), sources.end());
    // Voices of sources that went away, and one-shots that have ended.
    Release(
        [&](const Voice& v) { return live.contains(v.owner) && (v.loop || !Finished(v.source)); });
    for (engine::AudioSource* source : sources) Sync(*source, engine.audioPaused || source->paused);
}

int OpenAlOutput::SoundingVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }));
}

void OpenAlOutput::Sync(engine::AudioSource& source, bool held) {
    bool shown = source.IsActiveAndEnabled();
    // One-shots asked for while held wait for the sound to go on.
    if (!held)
        for (const std::string& clip : source.TakeOneShots())
            if (shown) Start(source, clip, false);
    bool looping = source.IsLooping();
    // Ends this source's loop when it stops looping or its clip changes. After a change hasLoop is
    // false, so the new clip starts in the same call unless held.
    Release([&](const Voice& v) {
        return v.owner != &source || !v.loop || (looping && v.clip == source.clip);
    });
    bool hasLoop = std::any_of(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.owner == &source && v.loop; });
    if (looping && !hasLoop && !held) Start(source, source.clip, true);
    for (Voice& v : voices_)
        if (v.owner == &source) {
            alSourcef(v.source, AL_GAIN, source.volume);
            SetPlaying(v.source, !held);
        }
}

void OpenAlOutput::Start(const engine::AudioSource& owner, const std::string& clip, bool loop) {
    auto buffer = buffers_.find(clip);
    // An unknown clip or a full pool drops a one-shot for good, while Sync asks for a missing loop
    // again next frame.
    if (buffer == buffers_.end()) return;
    if (idle_.empty()) {
        if (voices_.size() >= kMaxVoices) return;
        ALuint fresh = 0;
        alGenSources(1, &fresh);
        alSourcei(fresh, AL_SOURCE_RELATIVE, AL_TRUE);
        idle_.push_back(fresh);
    }
    Voice voice{idle_.back(), &owner, clip, loop};
    idle_.pop_back();
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer->second));
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice.source, AL_GAIN, owner.volume);
    alSourcePlay(voice.source);
    voices_.push_back(voice);
}

template <class F>
void OpenAlOutput::Release(F&& keep) {
    // Partitioning keeps the rejected voices intact behind the kept ones, so their sources can
    // still be read: with 2 of 5 rejected, 3 stay and 2 go to idle_.
    auto gone = std::stable_partition(voices_.begin(), voices_.end(), keep);
    for (auto it = gone; it != voices_.end(); ++it) {
        // The stop comes first because OpenAL rejects a buffer change on a playing or paused
        // source.
        alSourceStop(it->source);
        alSourcei(it->source, AL_BUFFER, 0);
        idle_.push_back(it->source);
    }
    voices_.erase(gone, voices_.end());
}

}  // namespace audio
