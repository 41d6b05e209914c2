#include "game/world/settings_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/world/game_settings.h"
#include "game/world/sound_signal.h"
#include "game/world/vibration_signal.h"
#include "host/app/full_screen_choice.h"
#include "host/sound/sounds.h"
#include "host/store/haptics.h"
#include "host/store/key_value_store.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_rect.h"
#include "support/read_text.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

const std::string kPanel = "Canvas/SettingsScreen/Content/Panel";

// A page that asks for full screen on a phone, as the browser's does.
class PageChoice : public host::FullScreenChoice {
public:
    explicit PageChoice(bool offered) : offered(offered) {}
    bool Offered() const override { return offered; }
    bool Wanted() const override { return wanted; }
    void SetWanted(bool on) override {
        wanted = on;
        ++calls;
    }
    bool offered;
    bool wanted = true;
    int calls = 0;
};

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
    engine->Signals().Get<SoundSignal>().Dispatch(SoundKind::Sale);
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

// Only where the program offers full screen does the panel show the row, one row taller with
// "start over" below it and every button on a small phone's screen; the switch hands the
// player's choice to the program, which keeps it, and reads it back from there.
TEST_F(SettingsTest, TheFullScreenRowShowsWhereOfferedAndHandsTheChoiceToTheProgram) {
    for (const bool offered : {false, true}) {
        SCOPED_TRACE(offered ? "offered" : "not offered");
        PageChoice* choice = nullptr;
        Launch(2, [&] {
            engine->Screen().Fit({360, 640}, glm::vec4(0));
            auto page = std::make_unique<PageChoice>(offered);
            choice = page.get();
            engine->SetFullScreenChoice(std::move(page));
        });
        Click("Canvas/SettingsScreen/Content/Gear");
        RunFor(0.8);
        EXPECT_EQ(Node(kPanel + "/FullScreenRow").ActiveSelf(), offered);
        const host::UiRect& card = At<host::UiRect>(kPanel);
        EXPECT_EQ(card.size.y, offered ? 618 : 520);
        EXPECT_EQ(At<host::UiRect>(kPanel + "/StartOver").position.y, offered ? 534 : 436);
        const glm::vec2 screen = engine->Screen().size;
        for (const std::string button : {"/Exit", "/StartOver", "/FullScreenRow/FullScreen"}) {
            const host::UiRect::Rect rect = At<host::UiRect>(kPanel + button).ScreenRect(screen);
            EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= screen.x &&
                        rect.max.y <= screen.y)
                << button;
        }
        if (!offered) {
            continue;
        }
        const std::string label = kPanel + "/FullScreenRow/FullScreen/Label";
        EXPECT_EQ(At<host::UiLabel>(label).text, "On");
        const std::string stored = engine->Store().GetString("settingsKey").value_or("");
        Click(kPanel + "/FullScreenRow/FullScreen");
        EXPECT_FALSE(choice->wanted);
        EXPECT_EQ(choice->calls, 1);
        EXPECT_EQ(At<host::UiLabel>(label).text, "Off");
        EXPECT_EQ(engine->Store().GetString("settingsKey").value_or(""), stored)
            << "the program keeps this choice, not the game's settings";
        choice->wanted = true;  // turned back on by the page itself
        Click("Canvas/SettingsScreen/Content/Panel/Exit");
        RunFor(0.8);
        Click("Canvas/SettingsScreen/Content/Gear");
        EXPECT_EQ(At<host::UiLabel>(label).text, "On");
    }
}

}  // namespace
}  // namespace world_test
