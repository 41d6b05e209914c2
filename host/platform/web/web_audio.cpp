#include "host/platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "host/sound/sound_catalog.h"

namespace host {
namespace {

constexpr float kEffectsGain = 0.6f;
constexpr float kMusicGain = 0.5f;
constexpr float kMusicFadeSeconds = 0.3f;

constexpr int kRate = 44100;
// What the sounds' synthesis may add to a frame: a phone's frame has about 16 ms, and the
// game's own work takes a few of them.
constexpr double kSynthesisSliceMs = 3.0;

// Browsers object (in the console) to a context made before the player's first gesture, so the
// context is made on it: touchend, mousedown, keydown and pointerup are the events they accept
// as permission to make sound. Buffers need no context and are made at once.
// clang-format off
EM_JS(int, lapidary_audio_open, (float effectsGain), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || typeof AudioBuffer != "function") {
        return 0;
    }
    const audio = {
        context : null,
        buffers : [],
        voices : [],
        loop : null,
        musicGain : 0,
        paused : false,
        // The page may mute the game (an ad break, its own sound button) at any time, even
        // before the first gesture made a context.
        muted : !!Module.lapidaryMuted,
        musicIndex : -1
    };
    audio.setMuted = (on) => {
        audio.muted = !!on;
        if (audio.master) {
            audio.master.gain.value = audio.muted ? 0 : 1;
        }
    };
    audio.start = () => {
        if (audio.paused) {
            return;
        }
        if (!audio.context) {
            try {
                audio.context = new Context({latencyHint : "interactive"});
            } catch (error) {
                return;
            }
            audio.master = audio.context.createGain();
            audio.master.gain.value = audio.muted ? 0 : 1;
            audio.master.connect(audio.context.destination);
            audio.effects = audio.context.createGain();
            audio.effects.gain.value = effectsGain;
            audio.effects.connect(audio.master);
            audio.music = audio.context.createGain();
            audio.music.gain.value = audio.musicGain;
            audio.music.connect(audio.master);
            audio.startLoop();
        }
        if (audio.context.state == "suspended") {
            audio.context.resume();
        }
    };
    // The loop runs from the start, silent while off; switching only eases its gain, so it never
    // clicks and always picks up where it is.
    audio.startLoop = () => {
        const buffer = audio.buffers[audio.musicIndex];
        if (audio.loop || !audio.context || !buffer) {
            return;
        }
        audio.loop = audio.context.createBufferSource();
        audio.loop.buffer = buffer;
        audio.loop.loop = true;
        audio.loop.connect(audio.music);
        audio.loop.start();
    };
    audio.gestures = [ "touchend", "mousedown", "keydown", "pointerup" ];
    for (const type of audio.gestures) {
        window.addEventListener(type, audio.start, {capture : true, passive : true});
    }
    Module.lapidaryAudio = audio;
    return 1;
});
// clang-format on

// clang-format off
EM_JS(void, lapidary_audio_buffer, (int index, const float* samples, int count, int rate), {
    const audio = Module.lapidaryAudio;
    if (count <= 0) {
        audio.buffers[index] = null;
        return;
    }
    const buffer = new AudioBuffer({length : count, numberOfChannels : 1, sampleRate : rate});
    // A copy: the view of the module's memory may not be handed to the audio thread as it is.
    buffer.copyToChannel(HEAPF32.slice(samples >> 2, (samples >> 2) + count), 0);
    audio.buffers[index] = buffer;
    if (index == audio.musicIndex) {
        audio.startLoop();  // the loop's buffer came after the context
    }
});
// clang-format on

// clang-format off
EM_JS(void, lapidary_audio_play, (int index, int maxVoices), {
    const audio = Module.lapidaryAudio;
    const buffer = audio.buffers[index];
    if (!buffer || audio.muted || !audio.context || audio.context.state != "running") {
        return;
    }
    while (audio.voices.length >= maxVoices) {
        const oldest = audio.voices.shift();
        try {
            oldest.stop();
        } catch (error) {
        }
    }
    const voice = audio.context.createBufferSource();
    voice.buffer = buffer;
    voice.connect(audio.effects);
    voice.onended = () => {
        const at = audio.voices.indexOf(voice);
        if (at >= 0) {
            audio.voices.splice(at, 1);
        }
    };
    audio.voices.push(voice);
    voice.start();
});
// clang-format on

// clang-format off
EM_JS(void, lapidary_audio_music, (int index, float gain, float fadeSeconds), {
    const audio = Module.lapidaryAudio;
    audio.musicIndex = index;
    audio.musicGain = gain;
    if (!audio.context) {
        return;
    }
    audio.startLoop();
    const now = audio.context.currentTime;
    audio.music.gain.cancelScheduledValues(now);
    audio.music.gain.setValueAtTime(audio.music.gain.value, now);
    audio.music.gain.linearRampToValueAtTime(gain, now + fadeSeconds);
});
// clang-format on

// clang-format off
EM_JS(void, lapidary_audio_pause, (int on), {
    const audio = Module.lapidaryAudio;
    audio.paused = !!on;
    if (!audio.context) {
        return;
    }
    if (on) {
        audio.context.suspend();
    } else {
        audio.context.resume();
    }
});
// clang-format on

// clang-format off
EM_JS(void, lapidary_audio_close, (), {
    const audio = Module.lapidaryAudio;
    if (!audio) {
        return;
    }
    for (const type of audio.gestures) {
        window.removeEventListener(type, audio.start, {capture : true});
    }
    if (audio.context) {
        audio.context.close();
    }
    Module.lapidaryAudio = null;
});
// clang-format on

// The music loop's buffer comes after every effect's.
int MusicIndex() {
    return SoundCatalog::Instance().Count();
}

}  // namespace

std::unique_ptr<WebAudio> WebAudio::Open() {
    if (lapidary_audio_open(kEffectsGain) == 0) {
        return nullptr;
    }
    lapidary_audio_music(MusicIndex(), 0.0f, 0.0f);
    return std::unique_ptr<WebAudio>(new WebAudio());
}

bool WebAudio::MakeNextSound() {
    if (made > MusicIndex()) {
        return false;
    }
    const SoundCatalog& catalog = SoundCatalog::Instance();
    const double until = emscripten_get_now() + kSynthesisSliceMs;
    for (; made < MusicIndex(); ++made) {
        if (emscripten_get_now() >= until) {
            return true;
        }
        const std::vector<float> samples = catalog.Make(static_cast<SoundId>(made), kRate);
        lapidary_audio_buffer(made, samples.data(), static_cast<int>(samples.size()), kRate);
    }
    // The loop is eight seconds of many notes, far more than one frame has to spare: a few
    // notes a frame.
    const SoundCatalog::MusicSteps& steps = catalog.Music();
    if (musicNote == 0 && steps.start) {
        music = steps.start(kRate);
    }
    for (; musicNote < steps.count; ++musicNote) {
        if (emscripten_get_now() >= until) {
            return true;
        }
        steps.add(music, kRate, musicNote);
    }
    if (steps.finish) {
        steps.finish(music, kRate);
    }
    lapidary_audio_buffer(made, music.data(), static_cast<int>(music.size()), kRate);
    music = {};
    ++made;
    return true;
}

WebAudio::~WebAudio() {
    lapidary_audio_close();
}

void WebAudio::Play(SoundId id) {
    lapidary_audio_play(static_cast<int>(id), kMaxVoices);
}

void WebAudio::SetMusic(bool playing) {
    lapidary_audio_music(MusicIndex(), playing ? kMusicGain : 0.0f, kMusicFadeSeconds);
}

void WebAudio::SetPaused(bool on) {
    if (on == paused) {
        return;
    }
    paused = on;
    lapidary_audio_pause(on ? 1 : 0);
}

}  // namespace host
