#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "host/sound/sound_catalog.h"
#include "host/sound/sound_output.h"
#include "host/sound/sound_request.h"

namespace host {

// The game asks for a sound by its number in the catalogue; this keeps the record of what was
// played (the run report and tests read it) and passes it on to the output, if the platform gave
// one. Several requests of one effect within kMergeWindow are one sound: a row of coins landing
// together must not stack into a roar.
class Sounds {
public:
    static constexpr double kMergeWindow = 0.005;  // seconds of game time

    explicit Sounds(std::function<double()> gameClock);

    void Play(SoundId id);
    const std::vector<SoundRequest>& Requests() const { return requests; }

    // The background loop: the game starts it once; the player's setting decides if it is heard.
    void StartMusic();
    bool MusicPlaying() const { return musicStarted && musicOn; }

    void SetEffectsOn(bool on) { effectsOn = on; }
    void SetMusicOn(bool on);
    bool EffectsOn() const { return effectsOn; }
    bool MusicOn() const { return musicOn; }

    // The output must outlive its use here; pass nullptr before destroying it.
    void SetOutput(SoundOutput* target);

private:
    void UpdateMusic();

    std::function<double()> gameClock;
    std::vector<SoundRequest> requests;
    std::vector<std::optional<double>> lastPlayed;  // by sound number
    SoundOutput* output = nullptr;
    bool effectsOn = true;
    bool musicOn = true;
    bool musicStarted = false;
};

}  // namespace host
