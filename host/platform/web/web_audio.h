#pragma once
#include <memory>
#include <vector>

#include "host/sound/sound_catalog.h"
#include "host/sound/sound_output.h"

namespace host {

// The game's sounds through the page's Web Audio context: every effect and the background loop
// are synthesised once, at a fixed rate, and handed to the browser as buffers it plays
// by itself. Browsers keep a page silent until the player first touches it, so the context is
// started on that first touch, click or key; sounds asked for before it are not heard. The
// synthesis is spread over the first frames (MakeNextSound), not held before the first one.
class WebAudio : public SoundOutput {
public:
    static constexpr int kMaxVoices = 12;  // the oldest voice gives way to a new one

    // nullptr when the browser has no Web Audio: the game plays on in silence.
    static std::unique_ptr<WebAudio> Open();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void Play(SoundId id) override;
    void SetMusic(bool playing) override;
    // A tab in the background is silent; sounds go on from where they were.
    void SetPaused(bool on);
    // Synthesises the next few milliseconds' worth of the sounds; false once all are made.
    bool MakeNextSound();

private:
    WebAudio() = default;
    bool paused = false;
    int made = 0;              // the sounds made so far, in catalogue order, then the music loop
    std::vector<float> music;  // the loop while its notes are added, a few a frame
    int musicNote = 0;         // the loop's next note
};

}  // namespace host
