/*
 * Builds a save record as JSON text, launches the workshop on it, and gives tests direct access to
 * workers and table stock. LaunchWith comes before the other helpers, which work on the launched
 * scene. Both stock helpers create their items through MakeItem, so a missing template ends the
 * test with an exception instead of leaving a null in a list.
 */
#include "assistants/support/assistant_scene_fixture.h"

#include <stdexcept>

#include "framework/bootstrap/bootstrap.h"
#include "game/production/item_flight.h"
#include "game/production/table_component.h"
#include "host/scene/node.h"

namespace assistant_test {

const std::vector<AssistantSceneTest::Hire> AssistantSceneTest::hallOneStaff = {
    {"CashDesk1", "Seller"},     {"RingTable", "Loader"},        {"RingTable", "Assembler"},
    {"EarringsTable", "Loader"}, {"EarringsTable", "Assembler"},
};

const std::vector<std::string> AssistantSceneTest::hallOneStations = {
    "CashDesk1", "RingTable", "StoneSource", "GoldSource", "SilverSource", "EarringsTable"};

void AssistantSceneTest::LaunchWith(int counter, int balance, const std::vector<Hire>& hires,
                                    int frames, const std::vector<std::string>& stations,
                                    const std::function<void()>& edit) {
    std::string bought;
    for (const std::string& name : stations) {
        // The comma goes in only when an entry is already there, so an empty list gives [] and two
        // names give two objects with one comma between. Names are pasted unescaped and must hold
        // no quotes or backslashes.
        bought +=
            std::string(bought.empty() ? "" : ",") + R"({"Name":")" + name + R"(","Price":0})";
    }
    std::string hired;
    for (const Hire& hire : hires) {
        hired += std::string(hired.empty() ? "" : ",") + R"({"buildingName":")" +
                 hire.buildingName + R"(","assistantName":")" + hire.assistantName + R"("})";
    }
    // The counter is written as given, not derived from the lists, so the caller keeps them in
    // step: six stations and five hires make 11.
    Store(R"({"gameLaunch":true,"tutorial":100,"resources":[{"Type":0,"Amount":)" +
          std::to_string(balance) + R"(}],"buildings":[)" + bought + R"(],"assistants":[)" + hired +
          R"(],"playerUpgrades":[0,0,0],"startPack":50,"openObjectNumber":)" +
          std::to_string(counter) + "}");
    Launch(frames, edit);
}

AssistantData& AssistantSceneTest::First(const std::string& path) const {
    AssistantComponent& post = Post(path);
    if (post.AssistantList().empty()) {
        throw std::runtime_error(path + " has no assistant");
    }
    return *post.AssistantList().front();
}

ItemComponent& AssistantSceneTest::MakeItem(ItemType type) {
    ItemComponent* item = ItemFlight::Create(*engine, Game(), type, glm::vec3(0));
    if (item == nullptr) {
        throw std::runtime_error("no template for an item kind");
    }
    return *item;
}

// Replaces the stock rather than topping it up: a slot of five set to 3 loses all five and gets
// three new items. A bad slot throws before anything is destroyed.
void AssistantSceneTest::SetStock(TableComponent& table, std::size_t slot, int count) {
    TableItemData& data = table.ItemList().at(slot);
    for (auto& item : data.Item) {
        if (item) {
            engine->Destroy(item->GetNode());
        }
    }
    // Drops the handles of the destroyed items, which would otherwise still count as stock.
    data.Item.clear();
    for (int i = 0; i < count; ++i) {
        data.Item.emplace_back(&MakeItem(data.Type));
    }
}

// The piece kind comes from the table itself, not from one of its slots.
void AssistantSceneTest::SetPile(TableComponent& table, int count) {
    for (auto& piece : table.jewelryList) {
        if (piece) {
            engine->Destroy(piece->GetNode());
        }
    }
    table.jewelryList.clear();
    for (int i = 0; i < count; ++i) {
        table.jewelryList.emplace_back(&MakeItem(table.GetTableType()));
    }
}

}  // namespace assistant_test
