/*
 * Builds the game's sounds from notes and noise in code, with no audio files read here. SoundOf
 * makes one effect per call, while the music is split into steps: a silent buffer, one note at a
 * time, then a finish that closes the loop. A static initialiser at the end hands both to the
 * engine's sound catalogue, effects in enum order. MusicLoop mixes the music from the same step
 * table that the catalogue receives.
 */
#include "game/world/sound_kind.h"

#include "host/sound/sound_synth.h"

// These strings are also the names the effects are registered under, so changing one changes its
// catalogue name.
const char* ToString(SoundKind kind) {
    switch (kind) {
        case SoundKind::PickUp:
            return "pickUp";
        case SoundKind::Drop:
            return "drop";
        case SoundKind::CraftDone:
            return "craftDone";
        case SoundKind::Sale:
            return "sale";
        case SoundKind::CoinCollect:
            return "coinCollect";
        case SoundKind::PaymentTick:
            return "paymentTick";
        case SoundKind::Purchase:
            return "purchase";
        case SoundKind::Hire:
            return "hire";
        case SoundKind::Upgrade:
            return "upgrade";
    }
    // Reached only by a value outside the enum, for instance one cast from a number.
    return "unknown";
}

// A note starts with its start time and length in seconds, followed by two pitches in hertz; equal
// pitches hold the tone, different ones, such as 520 and 780 for PickUp, make it glide.
std::vector<float> SoundOf(SoundKind kind, int rate) {
    switch (kind) {
        case SoundKind::PickUp:
            return host::SoundSynth::Notes(rate, {{0, 0.08f, 520, 780, 0.35f, 0.2f}});
        case SoundKind::Drop: {
            std::vector<float> out =
                host::SoundSynth::Notes(rate, {{0, 0.09f, 300, 190, 0.3f, 0.1f}});
            // The noise is mixed into the finished notes in place, so the buffer has to exist
            // first.
            host::SoundSynth::AddNoise(out, rate, 0, 0.06f, 0.15f, 0.25f);
            return out;
        }
        case SoundKind::CraftDone:
            // The notes overlap: the second enters at 0.07 s while the first lasts until 0.14 s,
            // and the last ends at 0.44 s.
            return host::SoundSynth::Notes(rate, {{0, 0.14f, 880, 880, 0.3f, 0.4f},
                                                  {0.07f, 0.14f, 1108.7f, 1108.7f, 0.3f, 0.4f},
                                                  {0.14f, 0.3f, 1318.5f, 1318.5f, 0.3f, 0.4f}});
        case SoundKind::Sale:
            return host::SoundSynth::Notes(rate, {{0, 0.12f, 1046.5f, 1046.5f, 0.3f, 0.3f},
                                                  {0.08f, 0.25f, 1568, 1568, 0.3f, 0.3f}});
        case SoundKind::CoinCollect:
            return host::SoundSynth::Notes(rate, {{0, 0.06f, 1975.5f, 1975.5f, 0.22f, 0.5f},
                                                  {0.04f, 0.12f, 2637, 2637, 0.22f, 0.5f}});
        case SoundKind::PaymentTick:
            return host::SoundSynth::Notes(rate, {{0, 0.035f, 1400, 1300, 0.18f, 0.3f}});
        case SoundKind::Purchase: {
            std::vector<float> out =
                host::SoundSynth::Notes(rate, {{0, 0.15f, 523.3f, 523.3f, 0.3f, 0.3f},
                                               {0.08f, 0.15f, 659.3f, 659.3f, 0.3f, 0.3f},
                                               {0.16f, 0.15f, 784, 784, 0.3f, 0.3f},
                                               {0.24f, 0.45f, 1046.5f, 1046.5f, 0.3f, 0.3f}});
            host::SoundSynth::AddNoise(out, rate, 0, 0.1f, 0.08f, 0.6f);
            return out;
        }
        case SoundKind::Hire:
            return host::SoundSynth::Notes(rate, {{0, 0.16f, 392, 392, 0.3f, 0.2f},
                                                  {0.1f, 0.16f, 523.3f, 523.3f, 0.3f, 0.2f},
                                                  {0.2f, 0.35f, 659.3f, 659.3f, 0.3f, 0.2f}});
        case SoundKind::Upgrade:
            return host::SoundSynth::Notes(rate, {{0, 0.3f, 440, 880, 0.28f, 0.3f},
                                                  {0.18f, 0.3f, 1318.5f, 1318.5f, 0.22f, 0.4f}});
    }
    // A value outside the enum gives no samples.
    return {};
}

namespace {

// Four bars of a slow I-vi-IV-V in C, a soft pad and a plucked arpeggio, 2 s a bar.
constexpr float kBar = 2.0f;
constexpr int kBars = 4;
constexpr int kPadNotes = 3;
constexpr int kArpeggioNotes = 8;
constexpr int kNotesPerBar = kPadNotes + kArpeggioNotes;
// 4 bars of 3 + 8 notes make 44, so valid note numbers run from 0 to 43.
constexpr int kMusicNotes = kBars * kNotesPerBar;
// Each row must hold kPadNotes pitches, because the pad indexes it by note and the arpeggio wraps
// around at 3.
constexpr float kChords[kBars][3] = {
    {261.6f, 329.6f, 392.0f},  // C
    {220.0f, 261.6f, 329.6f},  // Am
    {174.6f, 220.0f, 261.6f},  // F
    {196.0f, 246.9f, 293.7f},  // G
};

// The loop's exact length in samples: 4 bars of 2 s at a rate of 48000 give 384000.
std::size_t MusicLength(int rate) {
    return static_cast<std::size_t>(kBars * kBar * static_cast<float>(rate));
}

std::vector<float> StartMusicLoop(int rate) {
    return std::vector<float>(MusicLength(rate), 0.0f);
}

// The notes in the order they are mixed: each bar's pad, then its arpeggio.
void AddMusicNote(std::vector<float>& out, int rate, int note) {
    // A number outside the loop adds nothing, which also keeps the chord lookup within its table.
    if (note < 0 || note >= kMusicNotes) {
        return;
    }
    // Note 15, for example, is bar 1 and within 4, so arpeggio step 1: 261.6 Hz, starting at 2.25
    // s.
    const int b = note / kNotesPerBar;
    const int within = note % kNotesPerBar;
    if (within < kPadNotes) {
        // Half the frequency puts the pad an octave below the chord as written.
        const float f = kChords[b][within] / 2;
        host::SoundSynth::AddNote(out, rate, {b * kBar, kBar, f, f, 0.05f, 0.1f});
        return;
    }
    const int step = within - kPadNotes;
    // Steps 0 to 2 climb the chord, 3 to 5 repeat it an octave higher, and 6 and 7 return to its
    // first two notes. In bar 0, step 4 is 329.6 * 2 = 659.2 Hz.
    const float f = kChords[b][step % 3] * (step >= 3 && step < 6 ? 2.0f : 1.0f);
    // Steps are 0.25 s apart but each note lasts 0.4 s, so neighbours overlap. The last one starts
    // at 7.75 s and ends at 8.15 s, past the 8 s loop; FinishMusicLoop deals with that tail.
    host::SoundSynth::AddNote(out, rate, {b * kBar + step * kBar / 8, 0.4f, f, f, 0.045f, 0.3f});
}

// Must run once, after all the notes are in.
void FinishMusicLoop(std::vector<float>& out, int rate) {
    // The last notes ring past the end: fold their tail onto the start so the loop is seamless.
    const std::size_t total = MusicLength(rate);
    for (std::size_t i = total; i < out.size(); ++i) {
        out[i - total] += out[i];
    }
    // Cut only after the fold, or the tail would be lost.
    out.resize(total);
}

// Defined before the registration below, which copies it: one file's statics start in order.
const host::SoundCatalog::MusicSteps kMusicLoop{&StartMusicLoop, kMusicNotes, &AddMusicNote,
                                                &FinishMusicLoop};

}  // namespace

std::vector<float> MusicLoop(int rate) {
    return kMusicLoop.Mix(rate);
}

namespace {

// Every kind in the catalogue, in the order of the enum, and the loop.
[[maybe_unused]] const bool soundKindsRegistered = [] {
    // The loop runs on kSoundKindCount, so a new enum value is registered only if that count grows
    // with it.
    for (int i = 0; i < kSoundKindCount; ++i) {
        const auto kind = static_cast<SoundKind>(i);
        // The kind is captured by value, so each stored function keeps its own after the loop
        // moves on.
        host::SoundCatalog::Instance().Register(ToString(kind),
                                                [kind](int rate) { return SoundOf(kind, rate); });
    }
    host::SoundCatalog::Instance().SetMusic(kMusicLoop);
    return true;
}();

}  // namespace
