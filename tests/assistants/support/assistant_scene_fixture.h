#pragma once
#include <string>
#include <vector>

#include "framework/data/item_type.h"
#include "game/assistants/assistant_component.h"
#include "game/world/game_data.h"
#include "game/world/item_component.h"
#include "support/workshop_fixture.h"

namespace assistant_test {

// The shipped workshop with hall 1's stations bought (#0 to #5) and the given posts hired,
// run headless; the posts are named as in the save record.
class AssistantSceneTest : public testing_support::WorkshopTest {
protected:
    struct Hire {
        std::string buildingName;
        std::string assistantName;
    };
    static const std::vector<Hire> hallOneStaff;
    static const std::vector<std::string> hallOneStations;

    // Writes the record of a player who has bought these stations (hall 1's unless told
    // otherwise) and hired these posts, then launches on it.
    void LaunchWith(int counter, int balance, const std::vector<Hire>& hires, int frames = 2,
                    const std::vector<std::string>& bought = hallOneStations,
                    const std::function<void()>& edit = nullptr);

    AssistantComponent& Post(const std::string& path) const { return At<AssistantComponent>(path); }
    AssistantData& First(const std::string& path) const;
    // A new item of the kind at the origin.
    ItemComponent& MakeItem(ItemType type);
    // Sets the table stock of slot `slot` to `count` items of its processed kind.
    void SetStock(TableComponent& table, std::size_t slot, int count);
    void SetPile(TableComponent& table, int count);
};

}  // namespace assistant_test
