#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assistants/support/assistant_scene_fixture.h"
#include "game/assistants/assistant_assembler_system.h"
#include "game/production/place_component.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/world/effect_signal.h"
#include "host/scene/node.h"

namespace assistant_test {
namespace {

constexpr double kRun = 600;     // ten minutes of game time
constexpr double kLongest = 60;  // the longest any assistant may keep one stage for nothing
constexpr double kReaction = 1;  // what it waited for has come: a tick or so to notice

class StaffedHallTest : public AssistantSceneTest {
protected:
    // Runs the game with nobody at the controls, counting the pieces each table makes and
    // failing on the first worker that keeps a stage too long for nothing.
    void RunStaffed(double seconds) {
        engine->Signals().Get<EffectSignal>().AddListener(
            [this](const host::NodeRef& target, EffectType type) {
                if (type != EffectType::JewelryCreate || !target) {
                    return;
                }
                if (const auto* table = target->GetComponentInParent<TableComponent>()) {
                    ++crafted[table->GetNode().Name()];
                }
            });
        struct Seen {
            int stage = 0;
            double since = 0;    // in this stage
            double excused = 0;  // last seen waiting for something missing
        };
        std::map<const AssistantComponent*, Seen> seen;
        const double end = engine->Time().time + seconds;
        while (engine->Time().time < end) {
            engine->Frame();
            const double now = engine->Time().time;
            for (const AssistantComponent* post : AssistantComponent::Hashset(*engine).Snapshot()) {
                if (post->AssistantList().empty()) {
                    continue;
                }
                const AssistantData& first = *post->AssistantList().front();
                Seen& mine = seen[post];
                if (first.AssistantStage != mine.stage) {
                    mine = {first.AssistantStage, now, now};
                    continue;
                }
                if (now - mine.since <= kLongest) {
                    continue;
                }
                if (WaitsForAReason(*post, first)) {
                    mine.excused = now;
                } else if (now - mine.excused > kReaction) {
                    ADD_FAILURE() << post->GetNode().Parent()->Name() << "/"
                                  << post->GetNode().Name() << " has kept stage " << mine.stage
                                  << " since " << mine.since;
                    return;
                }
            }
        }
        staffed = static_cast<int>(seen.size());
    }

    std::map<std::string, int> crafted;  // pieces made, by table
    int staffed = 0;                     // posts whose worker was seen

    // Whether an assistant that has kept its stage this long is waiting for a reason: the
    // stage waits for something and that something is missing now.
    bool WaitsForAReason(const AssistantComponent& post, const AssistantData& assistant) {
        const int stage = assistant.AssistantStage;
        switch (post.GetAssistantType()) {
            case AssistantType::Loader: {
                if (stage != 1) {
                    return false;
                }
                for (const TableItemData& slot : post.TableComponent()->ItemList()) {
                    if (slot.ItemCount() < 20) {
                        return false;
                    }
                }
                return true;
            }
            case AssistantType::Assembler:
                return stage == 2 &&
                       !System<AssistantAssemblerSystem>().IsProduction(*post.TableComponent());
            case AssistantType::Seller: {
                CashboxComponent& desk = *post.CashboxComponent();
                if (desk.PeopleList().empty()) {
                    return stage == 1 || stage == 2;
                }
                const PeopleData& front = *desk.PeopleList().front();
                if (front.PeopleStage == CustomerStage::Arriving || !front.Items.Empty()) {
                    return stage == 1 || stage == 2;
                }
                // A customer to serve: the seller may wait only for a piece of its kind.
                for (const TableComponent* table : TableComponent::Hashset(*engine).Snapshot()) {
                    if (table->GetTableType() == front.ItemType && !table->jewelryList.empty()) {
                        return false;
                    }
                }
                return stage == 2;
            }
        }
        return false;
    }
};

// Hall 1 with its five workers and nobody at the controls: pieces are made at both tables and
// sold at the desk, money piles up there, and no worker keeps a stage for over a minute
// unless what it waits for is missing.
TEST_F(StaffedHallTest, AStaffedHallRunsAloneForTenMinutes) {
    LaunchWith(11, 0, hallOneStaff);
    RunStaffed(kRun);
    EXPECT_EQ(staffed, 5);
    EXPECT_GE(crafted["RingTable"], 5);
    EXPECT_GE(crafted["EarringsTable"], 5);
    const CashboxComponent& desk = At<CashboxComponent>("CashDesk1");
    EXPECT_GE(desk.jewelrySold, 10);
    EXPECT_GE(desk.GetMoneyCount(), 4 * 10);
    EXPECT_EQ(Balance(), 0) << "the money waits on the desk for the player";

    // The run report tells who works where and what was sold.
    host::Json report = host::Json::object();
    for (const auto& [name, section] : engine->ReportSections()) {
        report[name] = section();
    }
    EXPECT_EQ(report["sales"]["CashDesk1"], desk.jewelrySold);
    const AssistantData& loader = First("RingTable/Loader");
    const host::Json& post = report["assistants"]["Hall1/RingTable/Loader"];
    EXPECT_EQ(post["kind"], "Loader");
    EXPECT_EQ(post["hired"], true);
    EXPECT_EQ(post["stage"], loader.AssistantStage);
    EXPECT_EQ(post["carried"], loader.Items.Count());
    EXPECT_EQ(report["assistants"]["Hall2/locationOpen/CrownTable/Assembler"],
              (host::Json{{"kind", "Assembler"}, {"hired", false}}));
}

// Both halls bought and all fourteen posts staffed: hall 2's workers find their ways too.
TEST_F(StaffedHallTest, BothStaffedHallsRunAlone) {
    std::vector<Hire> hires = hallOneStaff;
    hires.push_back({"CashDesk2", "Seller"});
    for (const char* table : {"RingTable2", "EarringsTable2", "NecklaceTable", "CrownTable"}) {
        hires.push_back({table, "Loader"});
        hires.push_back({table, "Assembler"});
    }
    std::vector<std::string> bought = hallOneStations;
    for (const char* name :
         {"Hall2", "CashDesk2", "DiamondSource", "RingTable2", "EarringsTable2", "NecklaceTable",
          "CrownTable", "StoneSource2", "GoldSource2", "SilverSource2"}) {
        bought.push_back(name);
    }
    LaunchWith(30, 0, hires, 2, bought, [this] {
        // The location opens hall 2 as it loads; without its system here, the test does.
        Node("Hall2/locationClose").SetActive(false);
        Node("Hall2/locationOpen").SetActive(true);
    });
    RunStaffed(kRun / 2);
    EXPECT_EQ(staffed, 14);
    for (const char* table : {"RingTable2", "EarringsTable2", "NecklaceTable", "CrownTable"}) {
        EXPECT_GE(crafted[table], 2) << table;
    }
    EXPECT_GE(At<CashboxComponent>("CashDesk2").jewelrySold, 5);
}

}  // namespace
}  // namespace assistant_test
