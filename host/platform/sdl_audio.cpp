/*
 * Renders the sound effects and the music loop into float buffers up front, then mixes them on
 * demand in the callback SDL runs on its audio thread. Open fills the buffers before it opens the
 * device, because the callback can read them from then on. Play and SetMusic change the voices and
 * the music target under the device lock, and Mix picks the change up in its next block.
 */
#include "host/platform/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace host {
namespace {

constexpr float kEffectsGain = 0.6f;
constexpr float kMusicGain = 0.5f;
// The step is sized for a full 0 to 1 sweep in 0.3 s, which is 13230 samples at 44100 Hz. The
// music travels between 0 and 0.5, so its fade takes 6615 samples, or 0.15 s.
constexpr float kMusicFadePerSample = 1.0f / (0.3f * SdlAudio::kRate);

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) {
    // An offscreen run (screenshots, tests) has no listener: it opens no device and so asks no
    // sound server, unless an audio driver is named for it.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video != nullptr && std::string(video) == "offscreen" &&
        SDL_getenv("SDL_AUDIODRIVER") == nullptr) {
        if (error != nullptr) {
            *error = "no audio in an offscreen run";
        }
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) {
            *error = std::string("no audio: ") + SDL_GetError();
        }
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    const SoundCatalog& catalog = SoundCatalog::Instance();
    for (int i = 0; i < catalog.Count(); ++i) {
        // Pushed in id order, so an effect's index is its SoundId. Voices point at these vectors,
        // so the list must not change once sounds can play.
        audio->effects.push_back(catalog.Make(static_cast<SoundId>(i), kRate));
    }
    audio->music = catalog.MakeMusic(kRate);
    audio->voices.reserve(kMaxVoices);

    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = &SdlAudio::Callback;
    wanted.userdata = audio.get();
    // SDL converts to whatever the device takes: the mixer always works in mono float.
    audio->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (audio->device == 0) {
        if (error != nullptr) {
            *error = std::string("no audio device: ") + SDL_GetError();
        }
        // The destructor skips its clean-up when device is 0, so the subsystem is given back here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; this starts the callbacks.
    SDL_PauseAudioDevice(audio->device, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device != 0) {
        // Closing ends the callbacks before the buffers they read are destroyed.
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::Play(SoundId id) {
    const auto index = static_cast<std::size_t>(id);
    if (index >= effects.size() || effects[index].empty()) {
        return;
    }
    const std::vector<float>& samples = effects[index];
    SDL_LockAudioDevice(device);
    // New voices go on the end, so the front one is the oldest.
    if (voices.size() >= kMaxVoices) {
        voices.erase(voices.begin());
    }
    voices.push_back(Voice{&samples, 0});
    SDL_UnlockAudioDevice(device);
}

void SdlAudio::SetMusic(bool playing) {
    SDL_LockAudioDevice(device);
    musicTarget = playing ? kMusicGain : 0.0f;
    SDL_UnlockAudioDevice(device);
}

void SdlAudio::SetPaused(bool on) {
    if (on == paused) {
        return;
    }
    paused = on;
    SDL_PauseAudioDevice(device, on ? 1 : 0);
}

// SDL counts in bytes: a block of 1024 mono floats arrives as 4096.
void SdlAudio::Callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream),
                                      static_cast<std::size_t>(bytes) / sizeof(float));
}

void SdlAudio::Mix(float* out, std::size_t count) {
    std::fill(out, out + count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        if (musicGain < musicTarget) {
            // The min stops the last step from overshooting, which would leave the gain swinging
            // around its target.
            musicGain = std::min(musicTarget, musicGain + kMusicFadePerSample);
        } else if (musicGain > musicTarget) {
            musicGain = std::max(musicTarget, musicGain - kMusicFadePerSample);
        }
        if (musicGain > 0 && !music.empty()) {
            out[i] += musicGain * music[musicPosition];
        }
        // The position advances even while the music is silent, so it fades back in further along
        // the loop.
        if (!music.empty()) {
            musicPosition = (musicPosition + 1) % music.size();
        }
    }
    for (Voice& voice : voices) {
        // A voice may span several blocks: 1500 samples fill one block of 1024, then 476 of the
        // next, and the voice is then removed below.
        const std::size_t left = voice.samples->size() - voice.position;
        const std::size_t n = std::min(left, count);
        for (std::size_t i = 0; i < n; ++i) {
            out[i] += kEffectsGain * (*voice.samples)[voice.position + i];
        }
        voice.position += n;
    }
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [](const Voice& v) { return v.position >= v.samples->size(); }),
                 voices.end());
    for (std::size_t i = 0; i < count; ++i) {
        // Two full-scale effects alone sum to 1.2, so the mix is cut to the range the device
        // format expects.
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

}  // namespace host
