#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Samples in floating point while a clip is built; converted once at the end.
using Buffer = std::vector<float>;

int Samples(double seconds) {
    return static_cast<int>(seconds * kSampleRate);
}

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A struck tone: a few harmonics under an exponential decay, with a short attack so that it
// starts without a click.
void Bell(Buffer& out, double start, double frequency, double length, float gain,
          double decay = 8.0) {
    int first = Samples(start), count = Samples(length);
    if (out.size() < static_cast<size_t>(first + count)) out.resize(first + count);
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double envelope = std::min(1.0, t / 0.004) * std::exp(-decay * t);
        double wave = std::sin(kTwoPi * frequency * t) +
                      0.35 * std::sin(kTwoPi * 2 * frequency * t) +
                      0.12 * std::sin(kTwoPi * 3 * frequency * t);
        out[first + i] += static_cast<float>(gain * envelope * wave / 1.47);
    }
}

// A brassy tone: odd and even harmonics falling off, held and then released.
void Horn(Buffer& out, double start, double frequency, double length, float gain) {
    int first = Samples(start), count = Samples(length);
    if (out.size() < static_cast<size_t>(first + count)) out.resize(first + count);
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double envelope = std::min(1.0, t / 0.02) * std::min(1.0, (length - t) / 0.08);
        double wave = 0;
        for (int h = 1; h <= 6; ++h) wave += std::sin(kTwoPi * h * frequency * t) / h;
        out[first + i] += static_cast<float>(gain * envelope * wave / 2.45);
    }
}

Buffer Coin() {
    Buffer out;
    Bell(out, 0.0, Note(14), 0.12, 0.55, 18);  // B5
    Bell(out, 0.07, Note(19), 0.35, 0.6, 9);   // E6
    return out;
}

Buffer Pop() {
    Buffer out(Samples(0.09));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        phase += kTwoPi * (950.0 * std::exp(-t * 30) + 180) / kSampleRate;
        double envelope = std::min(1.0, t / 0.002) * std::exp(-t * 40);
        out[i] = static_cast<float>(0.8 * envelope * std::sin(phase));
    }
    return out;
}

Buffer Whoosh() {
    Buffer out(Samples(0.45));
    uint32_t noise = 22222;
    double low = 0, band = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        noise = noise * 1664525u + 1013904223u;
        double white = static_cast<double>(noise >> 8) / (1 << 23) - 1.0;
        // A state-variable filter whose centre sweeps up and back down.
        double centre = 300 + 2200 * std::sin(std::numbers::pi * t / 0.45);
        double f = 2 * std::sin(std::numbers::pi * centre / kSampleRate);
        low += f * band;
        double high = white - low - 0.5 * band;
        band += f * high;
        double envelope = std::sin(std::numbers::pi * t / 0.45);
        out[i] = static_cast<float>(0.9 * envelope * envelope * band);
    }
    return out;
}

Buffer Ding() {
    Buffer out;
    Bell(out, 0.0, Note(22), 0.4, 0.6, 7);  // G6
    return out;
}

Buffer LevelUp() {
    Buffer out;
    const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) Bell(out, 0.07 * i, Note(steps[i]), 0.3, 0.45, 10);
    return out;
}

Buffer Fanfare() {
    Buffer out;
    Horn(out, 0.0, Note(3), 0.16, 0.3);    // C5
    Horn(out, 0.16, Note(3), 0.12, 0.3);   // C5
    Horn(out, 0.3, Note(7), 0.16, 0.3);    // E5
    Horn(out, 0.46, Note(10), 0.16, 0.3);  // G5
    Horn(out, 0.62, Note(15), 0.7, 0.32);  // C6
    Horn(out, 0.62, Note(10), 0.7, 0.2);   // G5 under it
    return out;
}

// Four bars at 120 beats a minute, C G Am F: a bass on the beats, chord plucks between them
// and a little tune on top. Every note ends inside the loop, so it repeats without a seam.
Buffer Music() {
    constexpr double kBeat = 0.5;
    const int roots[] = {-21, -26, -24, -28};  // C3 G2 A2 F2
    const int chords[][3] = {{3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}};
    const int tune[] = {15, 14, 12, 10, 14, 12, 10, 7, 12, 10, 8, 7, 8, 10, 12, 10};
    Buffer out(Samples(16 * kBeat));
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            double at = (bar * 4 + beat) * kBeat;
            Bell(out, at, Note(roots[bar]), 0.45, 0.35, 5);
            for (int n : chords[bar]) Bell(out, at + kBeat / 2, Note(n), 0.24, 0.08, 14);
            Bell(out, at, Note(tune[bar * 4 + beat]), 0.45, 0.18, 6);
        }
    }
    out.resize(Samples(16 * kBeat));
    return out;
}

Clip ToClip(std::string name, const Buffer& buffer) {
    Clip clip{std::move(name), {}};
    clip.samples.reserve(buffer.size());
    for (float v : buffer)
        clip.samples.push_back(
            static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
    return clip;
}

}  // namespace

std::vector<Clip> SynthesiseClips() {
    return {ToClip("coin", Coin()),  ToClip("pop", Pop()),         ToClip("whoosh", Whoosh()),
            ToClip("ding", Ding()),  ToClip("levelup", LevelUp()), ToClip("fanfare", Fanfare()),
            ToClip("music", Music())};
}

}  // namespace audio
