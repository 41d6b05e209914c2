/*
 * Takes save records as JSON text through reading, repair and writing, and compares both the list
 * of repaired fields and the written text with what is expected. Each case is then repaired a
 * second time, which must change nothing.
 */
#include "framework/data/player_data_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/saving/save_extension.h"

namespace player_data_fit_test {
namespace {

using Ravlo::PlayerData;
using Ravlo::PlayerDataFit;

// A text that cannot be read is reported as a failure, but the test goes on with whatever the data
// then holds.
PlayerData Read(const std::string& text) {
    PlayerData data;
    std::string error;
    EXPECT_TRUE(Ravlo::SaveExtension::FromJson(text, data, error)) << error;
    return data;
}

// Records whose fields are each in range but do not fit together, as the game found them: each
// is repaired to one that plays, naming what changed.
TEST(PlayerDataFitTest, RecordsThatDoNotFitTogetherAreRepaired) {
    struct Case {
        const char* name;
        std::string stored;
        std::vector<std::string> repaired;
        std::string saved;  // the repaired record, between "{" and "}"
    };
    // Builds fourteen assistants, L0 to L13, all at a RingTable that the record does not list as a
    // building, so every one of them has to go.
    std::string fourteen;
    for (int i = 0; i < 14; ++i) {
        fourteen += std::string(i ? "," : "") +
                    R"({"buildingName":"RingTable","assistantName":"L)" + std::to_string(i) +
                    R"("})";
    }
    // Repairs are named by the index in the stored record, not by the index after earlier
    // removals: of A, A, B, C, D the second A goes as buildings[1] and D as buildings[4]. Surplus
    // upgrades are named once, by the first one cut. A Price above 0 means not yet paid for, so an
    // assistant there is dropped while the building stays. openObjectNumber is raised when it is
    // behind the open buildings, 0 to 1 with one open, but a higher value such as 14 is kept.
    const std::vector<Case> cases = {
        {"assistants with no building",
         R"({"assistants":[)" + fourteen + R"(],"openObjectNumber":14})",
         {"assistants[0]", "assistants[1]", "assistants[2]", "assistants[3]", "assistants[4]",
          "assistants[5]", "assistants[6]", "assistants[7]", "assistants[8]", "assistants[9]",
          "assistants[10]", "assistants[11]", "assistants[12]", "assistants[13]"},
         R"("gameLaunch":false,"tutorial":0,"resources":[],"buildings":[],"assistants":[],)"
         R"("playerUpgrades":[],"startPack":0,"openObjectNumber":14)"},
        {"an assistant of a building not yet paid for, and one hired twice",
         R"({"buildings":[{"Name":"A","Price":0},{"Name":"B","Price":5}],"assistants":[)"
         R"({"buildingName":"A","assistantName":"P"},{"buildingName":"B","assistantName":"P"},)"
         R"({"buildingName":"A","assistantName":"P"}],"openObjectNumber":2})",
         {"assistants[1]", "assistants[2]"},
         R"("gameLaunch":false,"tutorial":0,"resources":[],)"
         R"("buildings":[{"Name":"A","Price":0},{"Name":"B","Price":5}],)"
         R"("assistants":[{"buildingName":"A","assistantName":"P"}],)"
         R"("playerUpgrades":[],"startPack":0,"openObjectNumber":2)"},
        {"a building twice, and more of them than the level has",
         R"({"buildings":[{"Name":"A","Price":0},{"Name":"A","Price":0},{"Name":"B","Price":0},)"
         R"({"Name":"C","Price":0},{"Name":"D","Price":0}],"openObjectNumber":9})",
         {"buildings[1]", "buildings[4]"},
         R"("gameLaunch":false,"tutorial":0,"resources":[],)"
         R"("buildings":[{"Name":"A","Price":0},{"Name":"B","Price":0},{"Name":"C","Price":0}],)"
         R"("assistants":[],"playerUpgrades":[],"startPack":0,"openObjectNumber":9)"},
        {"more upgrades than there are, and a counter behind what is open",
         R"({"buildings":[{"Name":"A","Price":0}],"playerUpgrades":[1,2,3,4,5],)"
         R"("openObjectNumber":0})",
         {"playerUpgrades[3]", "openObjectNumber"},
         R"("gameLaunch":false,"tutorial":0,"resources":[],"buildings":[{"Name":"A","Price":0}],)"
         R"("assistants":[],"playerUpgrades":[1,2,3],"startPack":0,"openObjectNumber":1)"},
        {"a record that fits",
         R"({"buildings":[{"Name":"A","Price":0}],"openObjectNumber":5})",
         {},
         R"("gameLaunch":false,"tutorial":0,"resources":[],"buildings":[{"Name":"A","Price":0}],)"
         R"("assistants":[],"playerUpgrades":[],"startPack":0,"openObjectNumber":5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData data = Read(c.stored);
        // With a limit of 3, a fourth different building is one too many.
        EXPECT_EQ(PlayerDataFit::Repair(data, 3), c.repaired);
        // The whole text is compared, so field order counts, and fields absent from the stored
        // record appear with their default values.
        EXPECT_EQ(Ravlo::SaveExtension::ToJson(data), "{" + c.saved + "}");
        EXPECT_TRUE(PlayerDataFit::Repair(data, 3).empty()) << "a repaired record fits";
    }
}

}  // namespace
}  // namespace player_data_fit_test
