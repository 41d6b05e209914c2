#include "world/settings_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/sound/sounds.h"
#include "host/store/haptics.h"
#include "host/store/key_value_store.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_label.h"
#include "support/read_text.h"
#include "support/workshop_fixture.h"
#include "world/game_settings.h"
#include "world/sound_signal.h"
#include "world/vibration_signal.h"

namespace world_test {
namespace {

const std::string kPanel = "Canvas/SettingsScreen/Content/Panel";

class SettingsTest : public testing_support::WorkshopTest {
protected:
    void Click(const std::string& path) {
        host::UiButton* button = Node(path).GetComponent<host::UiButton>();
        ASSERT_NE(button, nullptr) << path;
        button->Click();
        Frames(1);
    }
    std::string RecordFile() {
        engine->Store().Flush();
        return testing_support::ReadText(engine->Store().FileFor("saveKey"));
    }
    std::vector<std::filesystem::path> SetAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
            if (entry.path().filename().string().rfind("saveKey.startover-", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

// The player turns sound and vibration off: they stay off in the next launch, the game asks
// for sounds and pulses in vain, and the game's record is not rewritten for it.
TEST_F(SettingsTest, AChangeSurvivesARelaunchAndLeavesTheRecordByteIdentical) {
    Launch();
    RunFor(0.5);
    const std::string record = RecordFile();
    ASSERT_FALSE(record.empty());
    Click("Canvas/SettingsScreen/Content/Gear");
    EXPECT_TRUE(Node(kPanel).ActiveSelf());
    Click(kPanel + "/SoundRow/Sound");
    Click(kPanel + "/VibrationRow/Vibration");
    EXPECT_FALSE(engine->GetSounds().EffectsOn());

    Launch();
    const GameSettings& settings = System<SettingsSystem>().Settings();
    EXPECT_FALSE(settings.sound);
    EXPECT_TRUE(settings.music);
    EXPECT_FALSE(settings.vibration);
    EXPECT_EQ(Node(kPanel + "/SoundRow/Sound/Label").GetComponent<host::UiLabel>()->text, "Off");
    EXPECT_EQ(Node(kPanel + "/MusicRow/Music/Label").GetComponent<host::UiLabel>()->text, "On");
    engine->Signals().Get<SoundSignal>().Dispatch(host::SoundKind::Sale);
    engine->Signals().Get<VibrationSignal>().Dispatch(host::HapticKind::RigidImpact);
    Frames(1);
    EXPECT_TRUE(engine->GetSounds().Requests().empty());
    EXPECT_TRUE(engine->GetHaptics().Pulses().empty());
    EXPECT_TRUE(engine->GetSounds().MusicPlaying());
    EXPECT_EQ(RecordFile(), record);
}

// "Start over" asks first; cancelling keeps everything. Confirming keeps the game as it was
// at that moment in a file beside the record, and the scene comes back on a new record with
// the player's settings untouched.
TEST_F(SettingsTest, StartOverAsksThenKeepsTheOldRecordAsAFileAndBeginsAnew) {
    Launch();
    Click("Canvas/SettingsScreen/Content/Gear");
    Click(kPanel + "/MusicRow/Music");
    Click(kPanel + "/StartOver");
    EXPECT_TRUE(Node(kPanel + "/Confirm").ActiveSelf());
    Click(kPanel + "/Confirm/No");
    EXPECT_FALSE(Node(kPanel + "/Confirm").ActiveSelf());
    EXPECT_TRUE(SetAside().empty());

    Player().startPack = 12;  // not yet saved: the record kept aside must still hold it
    Click(kPanel + "/StartOver");
    Click(kPanel + "/Confirm/Yes");
    Frames(2);

    const std::vector<std::filesystem::path> kept = SetAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(testing_support::ReadText(kept.front()).find(R"("startPack":12)"), std::string::npos);
    EXPECT_EQ(Player().startPack, 0);
    EXPECT_EQ(StoredRecord().find(R"("startPack":12)"), std::string::npos) << StoredRecord();
    EXPECT_FALSE(System<SettingsSystem>().Settings().music);
    EXPECT_FALSE(Node(kPanel).ActiveSelf());
}

TEST(GameSettingsTest, ReadsWhatItWroteAndFallsBackFieldByField) {
    GameSettings changed;
    changed.music = false;
    const GameSettings read = GameSettings::Parse(changed.ToText());
    EXPECT_TRUE(read.sound);
    EXPECT_FALSE(read.music);
    EXPECT_TRUE(read.vibration);

    for (const std::string text : {"", "not json", "[false]", R"({"sound": "off"})"}) {
        const GameSettings fallback = GameSettings::Parse(text);
        EXPECT_TRUE(fallback.sound && fallback.music && fallback.vibration) << text;
    }
    EXPECT_FALSE(GameSettings::Parse(R"({"vibration": false})").vibration);
}

}  // namespace
}  // namespace world_test
