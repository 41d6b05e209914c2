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

void AddNote(std::vector<float>& out, int rate, const Note& note) {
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

}  // namespace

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

std::vector<float> SoundSynth::MusicLoop(int rate) {
    // Four bars of a slow I-vi-IV-V in C, a soft pad and a plucked arpeggio, 2 s a bar.
    constexpr float bar = 2.0f;
    const float chords[4][3] = {
        {261.6f, 329.6f, 392.0f},  // C
        {220.0f, 261.6f, 329.6f},  // Am
        {174.6f, 220.0f, 261.6f},  // F
        {196.0f, 246.9f, 293.7f},  // G
    };
    const auto total = static_cast<std::size_t>(4 * bar * static_cast<float>(rate));
    std::vector<float> out(total, 0.0f);
    for (int b = 0; b < 4; ++b) {
        for (int n = 0; n < 3; ++n) {
            AddNote(out, rate, {b * bar, bar, chords[b][n] / 2, chords[b][n] / 2, 0.05f, 0.1f});
        }
        for (int step = 0; step < 8; ++step) {
            const float f = chords[b][step % 3] * (step >= 3 && step < 6 ? 2.0f : 1.0f);
            AddNote(out, rate, {b * bar + step * bar / 8, 0.4f, f, f, 0.045f, 0.3f});
        }
    }
    // The last notes ring past the end: fold their tail onto the start so the loop is seamless.
    for (std::size_t i = total; i < out.size(); ++i) {
        out[i - total] += out[i];
    }
    out.resize(total);
    return out;
}

}  // namespace host
