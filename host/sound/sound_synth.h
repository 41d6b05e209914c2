#pragma once
#include <initializer_list>
#include <vector>

namespace host {

// Sounds made from sine and noise at start-up: no sample files to ship or load. Mono samples
// in [-1, 1] at the given rate. The game composes its effects and its music from these.
class SoundSynth {
public:
    struct Note {
        float start;       // seconds
        float length;      // seconds
        float from;        // Hz at the start
        float to;          // Hz at the end (a glide when it differs)
        float volume;      // peak, 0..1
        float brightness;  // share of the second harmonic
    };

    // Mixes one note in, the samples growing to hold it.
    static void AddNote(std::vector<float>& out, int rate, const Note& note);
    // The notes mixed, each with a short attack and an exponential fall: the plucked, glassy
    // sound of the genre.
    static std::vector<float> Notes(int rate, std::initializer_list<Note> notes);
    // Mixes in a puff of filtered noise (soft thuds and shuffles), the same at every start;
    // the lower the smoothing, the duller.
    static void AddNoise(std::vector<float>& out, int rate, float start, float length, float volume,
                         float smoothing);
};

}  // namespace host
