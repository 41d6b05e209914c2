#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host {

// A short effect, by its number in the catalogue.
enum class SoundId : int {};

// The short effects the game can ask for: each one's name (the run report's) and how to make
// its samples, registered by the game's sources when the program starts. It describes code,
// not game state: it never changes once the program runs. Numbers count from 0 in the order
// of registration. The background loop is registered apart (Sounds::StartMusic plays it).
class SoundCatalog {
public:
    // Mono samples in [-1, 1] at the given rate.
    using Maker = std::function<std::vector<float>(int rate)>;

    static SoundCatalog& Instance();

    SoundId Register(std::string name, Maker make);
    int Count() const { return static_cast<int>(effects.size()); }
    // "unknown" for a number no one registered.
    const char* Name(SoundId id) const;
    // Nothing for a number no one registered.
    std::vector<float> Make(SoundId id, int rate) const;

    // The background loop, made a step (a note) at a time, so that a caller that must not hold
    // its thread for the whole synthesis (tens of milliseconds: a browser page's frame) can
    // spread it: start, every step in order, then finish give the whole loop.
    struct MusicSteps {
        std::function<std::vector<float>(int rate)> start;
        int count = 0;
        std::function<void(std::vector<float>& out, int rate, int step)> add;
        std::function<void(std::vector<float>& out, int rate)> finish;

        // Every step at once: the whole loop; nothing without a start.
        std::vector<float> Mix(int rate) const;
    };
    // The loop must be seamless and quiet enough to sit under the effects.
    void SetMusic(MusicSteps steps) { music = std::move(steps); }
    const MusicSteps& Music() const { return music; }
    // The whole loop at once; nothing when no one set it.
    std::vector<float> MakeMusic(int rate) const;

private:
    struct Effect {
        std::string name;
        Maker make;
    };
    const Effect* Find(SoundId id) const;

    std::vector<Effect> effects;
    MusicSteps music;
};

}  // namespace host
