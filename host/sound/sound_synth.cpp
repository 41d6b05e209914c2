/*
 * Synthesises the effects and the background loop as mono float samples from decaying sine notes
 * and filtered noise. Both generators add into a shared buffer and lengthen it when needed, so
 * overlapping sounds mix and a buffer ends with its latest sound. The loop is built in steps that
 * must run in order with one rate: StartMusicLoop, AddMusicNote for each note, then
 * FinishMusicLoop.
 */
#include "host/sound/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace host {
namespace {

constexpr float kTau = 6.2831853f;

struct Note {
    float start;       // seconds
    float length;      // seconds
    float from;        // Hz at the start
    float to;          // Hz at the end (a glide when it differs)
    float volume;      // peak, 0..1
    float brightness;  // share of the second harmonic
};

// A short attack and an exponential fall: the plucked, glassy sound of the genre.
float Envelope(float t, float length) {
    // The attack is 5 ms, or a fifth of the length for sounds under 25 ms. It avoids the click of
    // starting at full level; by the end the fall has brought the level under 2 % of the peak.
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
        // The phase is summed sample by sample so that a glide ends on its target. Computing
        // sin(kTau * frequency * t) instead would sweep twice as far: a 520 to 780 Hz note would
        // end near 1040 Hz.
        phase += kTau * frequency / static_cast<float>(rate);
        const float tone = std::sin(phase) + note.brightness * std::sin(2 * phase);
        // Dividing by 1 + brightness keeps the peak within volume: at brightness 0.4 the two sines
        // reach at most 1.4, scaled back to 1.
        out[first + i] += note.volume * Envelope(t, note.length) * tone / (1 + note.brightness);
    }
}

// A puff of filtered noise: soft thuds and shuffles, seeded so every start sounds alike.
void AddNoise(std::vector<float>& out, int rate, float start, float length, float volume,
              float smoothing) {
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(length * static_cast<float>(rate));
    if (out.size() < first + count) {
        out.resize(first + count, 0.0f);
    }
    std::uint32_t seed = 0x2545F491u;
    float filtered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and map to -1 up to just under 1.
        const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        // A one-pole low-pass: each sample moves by the share smoothing towards the new noise
        // value, so 0.25 sounds duller than 0.6, and 1 would leave the noise unfiltered.
        filtered += (white - filtered) * smoothing;
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        out[first + i] += volume * Envelope(t, length) * filtered;
    }
}

std::vector<float> Notes(int rate, std::initializer_list<Note> notes) {
    std::vector<float> out;
    for (const Note& note : notes) {
        AddNote(out, rate, note);
    }
    return out;
}

}  // namespace

std::vector<float> SoundSynth::Effect(SoundKind kind, int rate) {
    switch (kind) {
        case SoundKind::PickUp:
            return Notes(rate, {{0, 0.08f, 520, 780, 0.35f, 0.2f}});
        case SoundKind::Drop: {
            std::vector<float> out = Notes(rate, {{0, 0.09f, 300, 190, 0.3f, 0.1f}});
            // The noise starts with the note and ends before it (0.06 s against 0.09 s), so it
            // colours the onset without lengthening the sound.
            AddNoise(out, rate, 0, 0.06f, 0.15f, 0.25f);
            return out;
        }
        case SoundKind::CraftDone:
            return Notes(rate, {{0, 0.14f, 880, 880, 0.3f, 0.4f},
                                {0.07f, 0.14f, 1108.7f, 1108.7f, 0.3f, 0.4f},
                                {0.14f, 0.3f, 1318.5f, 1318.5f, 0.3f, 0.4f}});
        case SoundKind::Sale:
            return Notes(rate, {{0, 0.12f, 1046.5f, 1046.5f, 0.3f, 0.3f},
                                {0.08f, 0.25f, 1568, 1568, 0.3f, 0.3f}});
        case SoundKind::CoinCollect:
            return Notes(rate, {{0, 0.06f, 1975.5f, 1975.5f, 0.22f, 0.5f},
                                {0.04f, 0.12f, 2637, 2637, 0.22f, 0.5f}});
        case SoundKind::PaymentTick:
            return Notes(rate, {{0, 0.035f, 1400, 1300, 0.18f, 0.3f}});
        case SoundKind::Purchase: {
            std::vector<float> out = Notes(rate, {{0, 0.15f, 523.3f, 523.3f, 0.3f, 0.3f},
                                                  {0.08f, 0.15f, 659.3f, 659.3f, 0.3f, 0.3f},
                                                  {0.16f, 0.15f, 784, 784, 0.3f, 0.3f},
                                                  {0.24f, 0.45f, 1046.5f, 1046.5f, 0.3f, 0.3f}});
            AddNoise(out, rate, 0, 0.1f, 0.08f, 0.6f);
            return out;
        }
        case SoundKind::Hire:
            return Notes(rate, {{0, 0.16f, 392, 392, 0.3f, 0.2f},
                                {0.1f, 0.16f, 523.3f, 523.3f, 0.3f, 0.2f},
                                {0.2f, 0.35f, 659.3f, 659.3f, 0.3f, 0.2f}});
        case SoundKind::Upgrade:
            return Notes(rate, {{0, 0.3f, 440, 880, 0.28f, 0.3f},
                                {0.18f, 0.3f, 1318.5f, 1318.5f, 0.22f, 0.4f}});
    }
    // Reached only by a value outside the named kinds, which yields no samples.
    return {};
}

namespace {

// Four bars of a slow I-vi-IV-V in C, a soft pad and a plucked arpeggio, 2 s a bar.
constexpr float kBar = 2.0f;
constexpr int kBars = 4;
constexpr int kPadNotes = 3;
constexpr int kArpeggioNotes = 8;
// Notes are numbered bar by bar, the pad first: 0 to 2 are the first bar's pad, 3 to 10 its
// arpeggio, and 11 opens the second bar.
constexpr int kNotesPerBar = kPadNotes + kArpeggioNotes;
constexpr float kChords[kBars][3] = {
    {261.6f, 329.6f, 392.0f},  // C
    {220.0f, 261.6f, 329.6f},  // Am
    {174.6f, 220.0f, 261.6f},  // F
    {196.0f, 246.9f, 293.7f},  // G
};

// The loop lasts 4 * 2 = 8 s, or 384000 samples at 48000 Hz. Start and finish both measure with
// this, so they need the same rate.
std::size_t MusicLength(int rate) {
    return static_cast<std::size_t>(kBars * kBar * static_cast<float>(rate));
}

}  // namespace

std::vector<float> SoundSynth::MusicLoop(int rate) {
    std::vector<float> out = StartMusicLoop(rate);
    for (int note = 0; note < kMusicNotes; ++note) {
        AddMusicNote(out, rate, note);
    }
    FinishMusicLoop(out, rate);
    return out;
}

std::vector<float> SoundSynth::StartMusicLoop(int rate) {
    return std::vector<float>(MusicLength(rate), 0.0f);
}

void SoundSynth::AddMusicNote(std::vector<float>& out, int rate, int note) {
    if (note < 0 || note >= kMusicNotes) {
        return;
    }
    // Note 18, for example, is bar 1, within 7, step 4: the chord's middle tone an octave up,
    // 261.6 * 2 = 523.2 Hz, starting at 2 + 4 * 0.25 = 3 s.
    const int b = note / kNotesPerBar;
    const int within = note % kNotesPerBar;
    if (within < kPadNotes) {
        // Halving the frequency puts the pad an octave below the chord table.
        const float f = kChords[b][within] / 2;
        AddNote(out, rate, {b * kBar, kBar, f, f, 0.05f, 0.1f});
        return;
    }
    const int step = within - kPadNotes;
    // Steps 0 to 2 climb the chord, 3 to 5 repeat it an octave higher, and 6 and 7 return to its
    // two lowest tones.
    const float f = kChords[b][step % 3] * (step >= 3 && step < 6 ? 2.0f : 1.0f);
    AddNote(out, rate, {b * kBar + step * kBar / 8, 0.4f, f, f, 0.045f, 0.3f});
}

void SoundSynth::FinishMusicLoop(std::vector<float>& out, int rate) {
    // The last notes ring past the end: fold their tail onto the start so the loop is seamless.
    const std::size_t total = MusicLength(rate);
    // The last arpeggio note starts at 7.75 s and lasts 0.4 s, so about 0.15 s is added to the
    // start. This must follow every AddMusicNote, since a later note could lengthen the buffer
    // again.
    for (std::size_t i = total; i < out.size(); ++i) {
        out[i - total] += out[i];
    }
    out.resize(total);
}

// Ties the public note count to the tables here: a larger count would index past kChords, a
// smaller one would drop the final notes.
static_assert(SoundSynth::kMusicNotes == kBars * kNotesPerBar);

}  // namespace host
