/*
 * Tests TableComponent on a small engine with hand-made nodes, without the workshop scene. Slots,
 * labels and zones are filled in before the component is attached, so its first frame already
 * finds them. One group of tests reads the label texts after that frame; the last test follows a
 * table from closed to open and then deactivates its node.
 */
#include "game/production/table_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/scene/scene.h"
#include "support/case_name.h"
#include "support/test_engine.h"

namespace production_test {
namespace {

// One setup of slots and labels. The texts vector has an entry for each label, not for each slot:
// amounts {3} with 2 labels expects "x3" and "?".
struct LabelCase {
    std::vector<int> amounts;
    int labels;
    std::vector<std::string> texts;
};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << "amounts";
    for (const int amount : c.amounts) {
        *os << " " << amount;
    }
    *os << " labels " << c.labels;
}

class TableLabelsTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TableLabelsTest, ShowTheAmountOfTheirSlot) {
    const LabelCase& c = GetParam();
    auto engine = testing_support::MakeEngine("table");
    host::Scene& scene = engine->GetScene();
    host::Node& node = scene.CreateNode("Table");
    auto table = std::make_shared<TableComponent>();
    for (int amount : c.amounts) {
        table->items.emplace_back();
        table->items.back().Amount = amount;
    }
    std::vector<host::UiLabel*> labels;
    for (int i = 0; i < c.labels; ++i) {
        labels.push_back(scene.CreateNode("label", &node).AddComponent<host::UiLabel>());
        // The marker tells a label the component wrote from one it left alone; a label without a
        // slot must still show it.
        labels.back()->text = "?";
        table->texts.emplace_back(labels.back());
    }
    node.AddComponent(table);
    engine->Frame();
    std::vector<std::string> shown;
    for (const host::UiLabel* label : labels) {
        shown.push_back(label->text);
    }
    EXPECT_EQ(shown, c.texts);
}

INSTANTIATE_TEST_SUITE_P(Slots, TableLabelsTest,
                         ::testing::Values(LabelCase{{2, 1, 4}, 3, {"x2", "x1", "x4"}},
                                           LabelCase{{12}, 1, {"x12"}},
                                           LabelCase{{3}, 2, {"x3", "?"}}, LabelCase{{}, 0, {}}),
                         testing_support::PrintedName());

TEST(TableComponentTest, StatusSwapsTheWorkingBodyAndTheUnlockZone) {
    auto engine = testing_support::MakeEngine("table");
    host::Scene& scene = engine->GetScene();
    host::Node& node = scene.CreateNode("Table");
    host::Node& visual = scene.CreateNode("visualZone", &node);
    host::Node& zone = scene.CreateNode("unlockZone", &node);
    auto table = std::make_shared<TableComponent>();
    table->visualZone = visual;
    table->unlockZone = zone;
    node.AddComponent(table);
    engine->Frame();
    // The status has not been set yet, so this is the closed default as applied by the first
    // frame.
    EXPECT_FALSE(visual.ActiveSelf());
    EXPECT_TRUE(zone.ActiveSelf());
    EXPECT_TRUE(TableComponent::Hashset(*engine).Contains(table.get()));
    table->SetStatus(true);
    EXPECT_TRUE(table->GetStatus());
    // No frame runs after SetStatus, so the swap has to happen inside the call.
    EXPECT_TRUE(visual.ActiveSelf());
    EXPECT_FALSE(zone.ActiveSelf());
    node.SetActive(false);
    // Leaving the registry is also immediate, with no frame in between.
    EXPECT_FALSE(TableComponent::Hashset(*engine).Contains(table.get()));
}

}  // namespace
}  // namespace production_test
