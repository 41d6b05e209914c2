/*
 * Checks the sound bookkeeping against a recording output, and the synthesiser by measuring the
 * samples it returns. The SoundsTest cases hand Sounds a clock lambda, so time moves only when the
 * test moves it, then compare what reached the HeardOutput with what Requests() kept. The
 * synthesiser case needs no device: it renders at one fixed rate and looks at length, peak and the
 * join of the loop.
 */
#include "host/sound/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/sound/sound_synth.h"

namespace host {
namespace {

class HeardOutput : public SoundOutput {
public:
    void Play(SoundKind kind) override { played.push_back(kind); }
    void SetMusic(bool playing) override { music.push_back(playing); }
    std::vector<SoundKind> played;
    std::vector<bool> music;
};

TEST(SoundsTest, RequestsOfOneEffectCloseTogetherPlayOnceOthersEachPlay) {
    double now = 1.0;
    Sounds sounds([&now] { return now; });
    HeardOutput output;
    sounds.SetOutput(&output);
    sounds.Play(SoundKind::CoinCollect);
    sounds.Play(SoundKind::CoinCollect);  // the same frame: merged
    sounds.Play(SoundKind::Sale);         // another effect: heard
    now += Sounds::kMergeWindow / 2;
    sounds.Play(SoundKind::CoinCollect);  // still within the window of the first
    now += Sounds::kMergeWindow;
    // The clock stands at 1.0 plus one and a half windows, so this request falls outside the
    // window counted from the first coin.
    sounds.Play(SoundKind::CoinCollect);  // a new coin

    const std::vector<SoundKind> expected = {SoundKind::CoinCollect, SoundKind::Sale,
                                             SoundKind::CoinCollect};
    EXPECT_EQ(output.played, expected);
    // A merged request leaves no record either: five calls give three entries.
    ASSERT_EQ(sounds.Requests().size(), 3u);
    EXPECT_EQ(sounds.Requests()[0].time, 1.0);
    EXPECT_EQ(sounds.Requests()[2].time, now);
}

TEST(SoundsTest, SettingsSilenceEffectsAndTheLoop) {
    Sounds sounds([] { return 0.0; });
    HeardOutput output;
    sounds.SetOutput(&output);
    EXPECT_FALSE(sounds.MusicPlaying());  // nothing starts the loop but the game
    sounds.StartMusic();
    EXPECT_TRUE(sounds.MusicPlaying());
    sounds.SetMusicOn(false);
    EXPECT_FALSE(sounds.MusicPlaying());
    // The leading false comes before the start, because attaching an output tells it the current
    // state at once.
    EXPECT_EQ(output.music, (std::vector<bool>{false, true, false}));

    sounds.SetEffectsOn(false);
    sounds.Play(SoundKind::Purchase);
    // Effects switched off are neither played nor recorded, unlike the missing device below.
    EXPECT_TRUE(output.played.empty());
    EXPECT_TRUE(sounds.Requests().empty());
    sounds.SetOutput(nullptr);
    sounds.SetEffectsOn(true);
    sounds.Play(SoundKind::Purchase);  // no device: recorded all the same
    EXPECT_EQ(sounds.Requests().size(), 1u);
}

TEST(SoundSynthTest, EveryEffectIsShortAudibleAndInRangeAndTheLoopIsSeamless) {
    constexpr int rate = 22050;
    for (int i = 0; i < kSoundKindCount; ++i) {
        const auto kind = static_cast<SoundKind>(i);
        const std::vector<float> samples = SoundSynth::Effect(kind, rate);
        SCOPED_TRACE(ToString(kind));
        // 22050 / 100 is 220 samples, so an effect must last about a hundredth of a second or
        // more.
        EXPECT_GT(samples.size(), static_cast<std::size_t>(rate / 100));
        EXPECT_LT(samples.size(), static_cast<std::size_t>(rate));  // under a second
        float peak = 0;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
    }
    const std::vector<float> loop = SoundSynth::MusicLoop(rate);
    // Fatal on failure, because front() and back() below need a loop that is not empty.
    ASSERT_GT(loop.size(), static_cast<std::size_t>(rate));
    // The wrap from the last sample to the first is no larger a step than the loop takes.
    float largestStep = 0;
    for (std::size_t i = 1; i < loop.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
    }
    EXPECT_LE(std::abs(loop.front() - loop.back()), largestStep);
    EXPECT_EQ(std::string(ToString(SoundKind::PaymentTick)), "paymentTick");
}

}  // namespace
}  // namespace host
