#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace audio {

inline constexpr int kSampleRate = 44100;

// A mono 16-bit sound made by the synthesiser, named as content names it.
struct Clip {
    std::string name;
    std::vector<int16_t> samples;
};

// Every clip the game plays, made from scratch: "coin" (a coin chime), "pop", "whoosh",
// "ding" (a house grows), "levelup" (a rising arpeggio), "fanfare" and "music", a short
// cheerful loop. The same every time; takes a few milliseconds.
std::vector<Clip> SynthesiseClips();

}  // namespace audio
