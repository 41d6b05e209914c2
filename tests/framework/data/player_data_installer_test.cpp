#include "framework/data/player_data_installer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/bootstrap/bootstrap.h"
#include "framework/support/framework_fixture.h"
#include "host/store/key_value_store.h"

namespace framework_test {
namespace {

constexpr const char* defaults =
    R"({"gameLaunch":false,"tutorial":0,"resources":[],"buildings":[],"assistants":[],)"
    R"("playerUpgrades":[],"startPack":0,"openObjectNumber":0})";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayerDataInstallerTest : public FrameworkTest {
protected:
    // Starts with this text already stored under "saveKey", as the store keeps it.
    void StartWithStored(const std::string& text) {
        std::ofstream(dataDir / "saveKey.json", std::ios::binary) << text;
        Start(StartScene({{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {2}}},
                         {Setuper("Gameplay", 2, {}, {System("A", "TestSystemA")})}));
    }
    void StartWithoutRecord() {
        Start(StartScene({{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {2}}},
                         {Setuper("Gameplay", 2, {}, {System("A", "TestSystemA")})}));
    }
    Ravlo::PlayerData& Data() {
        return *At<Ravlo::PlayerDataInstaller>("Installers/PlayerDataInstaller")->data;
    }
    std::string Saved() {
        engine->Store().Flush();
        return ReadFile(dataDir / "saveKey.json");
    }
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
            if (entry.path().filename().string().rfind("saveKey.corrupt-", 0) == 0) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }
};

TEST_F(PlayerDataInstallerTest, WithoutARecordTheDefaultsAreUsedAndNothingIsWrittenUntilASave) {
    StartWithoutRecord();
    engine->Store().Flush();
    EXPECT_FALSE(std::filesystem::exists(dataDir / "saveKey.json"));
    EXPECT_EQ(At<LoggedSystem<1>>("Gameplay/A")->atInit.player.get(), &Data());

    Data().tutorial = 2;
    Ravlo::Bootstrap::SaveGame();
    EXPECT_EQ(Saved(),
              R"({"gameLaunch":false,"tutorial":2,"resources":[],"buildings":[],"assistants":[],)"
              R"("playerUpgrades":[],"startPack":0,"openObjectNumber":0})");
}

TEST_F(PlayerDataInstallerTest, AStoredRecordIsMergedAndRewrittenWithoutUnknownKeys) {
    StartWithStored(R"({"gameLaunch":true,"legacy":1,"resources":[{"Type":0,"Amount":40}]})");
    EXPECT_TRUE(Data().gameLaunch);
    ASSERT_EQ(Data().resources.size(), 1u);
    EXPECT_EQ(Data().resources[0].Amount, 40);
    EXPECT_EQ(Data().openObjectNumber, 0);
    Ravlo::Bootstrap::SaveGame();
    EXPECT_EQ(Saved(), R"({"gameLaunch":true,"tutorial":0,"resources":[{"Type":0,"Amount":40}],)"
                       R"("buildings":[],"assistants":[],"playerUpgrades":[],"startPack":0,)"
                       R"("openObjectNumber":0})");
}

TEST_F(PlayerDataInstallerTest, AnUnreadableRecordIsKeptAsideWithOneWarningAndPlayStartsFresh) {
    const char* texts[] = {"{\"tutorial\":", R"({"tutorial":"7"})",
                           R"({"resources":[{"Amount":1.5}]})", "\xff\xfe"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TearDown();
        SetUp();
        testing::internal::CaptureStderr();
        StartWithStored(text);
        const std::string warnings = testing::internal::GetCapturedStderr();

        EXPECT_EQ(Data().tutorial, 0);
        EXPECT_TRUE(Data().resources.empty());
        const auto kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), text);
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        EXPECT_NE(warnings.find(kept[0].string()), std::string::npos) << warnings;
        EXPECT_FALSE(engine->Store().HasKey("saveKey"));

        Ravlo::Bootstrap::SaveGame();
        EXPECT_EQ(Saved(), defaults);
        EXPECT_EQ(ReadFile(kept[0]), text);
        EXPECT_FALSE(engine->Failure());
    }
}

}  // namespace
}  // namespace framework_test
