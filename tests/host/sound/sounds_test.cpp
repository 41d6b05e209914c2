/*
 * Checks how sound requests are merged, silenced and recorded, and how the catalog answers for
 * unknown numbers. Sounds takes its time from a function the test supplies and passes what should
 * be heard to an output, here one that just writes the calls down.
 */
#include "host/sound/sounds.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/sound/sound_catalog.h"

namespace host {
namespace {

constexpr SoundId kCoin{4};
constexpr SoundId kSale{3};

class HeardOutput : public SoundOutput {
public:
    void Play(SoundId id) override { played.push_back(id); }
    void SetMusic(bool playing) override { music.push_back(playing); }
    std::vector<SoundId> played;
    std::vector<bool> music;
};

TEST(SoundsTest, RequestsOfOneEffectCloseTogetherPlayOnceOthersEachPlay) {
    // The clock reads this variable by reference, so raising it moves time on without waiting.
    double now = 1.0;
    Sounds sounds([&now] { return now; });
    HeardOutput output;
    sounds.SetOutput(&output);
    sounds.Play(kCoin);
    sounds.Play(kCoin);  // the same frame: merged
    sounds.Play(kSale);  // another effect: heard
    now += Sounds::kMergeWindow / 2;
    sounds.Play(kCoin);  // still within the window of the first
    // Now one and a half windows after the first coin.
    now += Sounds::kMergeWindow;
    sounds.Play(kCoin);  // a new coin

    const std::vector<SoundId> expected = {kCoin, kSale, kCoin};
    EXPECT_EQ(output.played, expected);
    // A merged request leaves no entry, so index 2 is the last coin.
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
    // The first false comes from SetOutput, which tells a new output the current state.
    EXPECT_EQ(output.music, (std::vector<bool>{false, true, false}));

    sounds.SetEffectsOn(false);
    sounds.Play(SoundId{6});
    EXPECT_TRUE(output.played.empty());
    EXPECT_TRUE(sounds.Requests().empty());
    sounds.SetOutput(nullptr);
    sounds.SetEffectsOn(true);
    // The clock stands still at 0, so had the silenced request counted, this one would be merged
    // with it.
    sounds.Play(SoundId{6});  // no device: recorded all the same
    EXPECT_EQ(sounds.Requests().size(), 1u);
}

TEST(SoundCatalogTest, ANumberNoOneRegisteredHasNoNameAndNoSamples) {
    const SoundCatalog& catalog = SoundCatalog::Instance();
    const auto unknown = static_cast<SoundId>(catalog.Count());
    EXPECT_STREQ(catalog.Name(unknown), "unknown");
    EXPECT_TRUE(catalog.Make(unknown, 22050).empty());
    EXPECT_STREQ(catalog.Name(static_cast<SoundId>(-1)), "unknown");
}

}  // namespace
}  // namespace host
