#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sound/sound_catalog.h"
#include "host/sound/sound_output.h"

namespace host {

// The game's sounds through SDL's audio device: every effect and the background loop are
// synthesised once when the device opens, and a small mixer on SDL's audio thread plays them.
class SdlAudio : public SoundOutput {
public:
    static constexpr int kRate = 44100;
    static constexpr std::size_t kMaxVoices = 12;  // the oldest voice gives way to a new one

    // nullptr with `error` filled when there is no audio device: the game plays on in silence.
    static std::unique_ptr<SdlAudio> Open(std::string* error);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(SoundId id) override;
    void SetMusic(bool playing) override;
    // Stops the device where it is; sounds resume from there.
    void SetPaused(bool on);

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t position = 0;
    };

    SdlAudio() = default;
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void Mix(float* out, std::size_t count);

    std::uint32_t device = 0;
    std::vector<std::vector<float>> effects;  // by sound number
    std::vector<float> music;
    std::size_t musicPosition = 0;
    float musicGain = 0;  // eased towards musicTarget, so switching never clicks
    float musicTarget = 0;
    std::vector<Voice> voices;  // touched only with the device locked
    bool paused = false;
};

}  // namespace host
