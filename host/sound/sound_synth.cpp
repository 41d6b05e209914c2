#include "host/sound/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace host {
namespace {

constexpr float kTau = 6.2831853f;

using Note = SoundSynth::Note;

// A short attack and an exponential fall: the plucked, glassy sound of the genre.
float Envelope(float t, float length) {
    const float attack = std::min(0.005f, length * 0.2f);
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-5.0f * (t - attack) / length);
}

}  // namespace

void SoundSynth::AddNote(std::vector<float>& out, int rate, const Note& note) {
    const auto first = static_cast<std::size_t>(note.start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(note.length * static_cast<float>(rate));
    if (out.size() < first + count) {
        out.resize(first + count, 0.0f);
    }
    float phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float share = t / note.length;
        const float frequency = note.from + (note.to - note.from) * share;
        phase += kTau * frequency / static_cast<float>(rate);
        const float tone = std::sin(phase) + note.brightness * std::sin(2 * phase);
        out[first + i] += note.volume * Envelope(t, note.length) * tone / (1 + note.brightness);
    }
}

// Seeded, so every start sounds alike.
void SoundSynth::AddNoise(std::vector<float>& out, int rate, float start, float length,
                          float volume, float smoothing) {
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(length * static_cast<float>(rate));
    if (out.size() < first + count) {
        out.resize(first + count, 0.0f);
    }
    std::uint32_t seed = 0x2545F491u;
    float filtered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        filtered += (white - filtered) * smoothing;
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        out[first + i] += volume * Envelope(t, length) * filtered;
    }
}

std::vector<float> SoundSynth::Notes(int rate, std::initializer_list<Note> notes) {
    std::vector<float> out;
    for (const Note& note : notes) {
        AddNote(out, rate, note);
    }
    return out;
}

}  // namespace host
