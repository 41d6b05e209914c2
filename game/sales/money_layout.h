#pragma once
#include <vector>

#include "framework/data/resource_data.h"
#include "game/world/game_data.h"
#include "game/world/item_component.h"
#include "host/scene/node.h"
#include "host/scene/node_ref.h"

class CashboxComponent;
namespace host {
class Engine;
}

// How money lies on a desk or a pack and how fast it is picked up: item j rests on money
// point j while there are points left, otherwise on the item one full row below it (j - N),
// so the points become columns filled in turn.
class MoneyLayout {
public:
    using Money = std::vector<host::ComponentRef<ItemComponent>>;

    // Where the next item of `money` goes; `fallback` when there are no money points (or the
    // item below is gone), so that a badly set-up desk still keeps its money somewhere.
    static host::Node& NextPoint(const std::vector<host::NodeRef>& points, const Money& money,
                                 host::Node& fallback);
    // The pause before the next pick-up with `left` items still lying: cooldown / left, but
    // never longer than cooldown / 3 (and so cooldown / 3 once nothing is left).
    static float PickUpInterval(float cooldown, int left);
    // The first money entry of the resource data, which gives the money item template.
    static const ResourceData* MoneyResource(const Ravlo::GameData& game);
    // One money item of a payment: made at `startPoint` (the desk when it is gone), flown in
    // `flightTime` onto the desk's next place and added to its money.
    static void Lay(host::Engine& engine, const Ravlo::GameData& game, CashboxComponent& desk,
                    const host::NodeRef& startPoint, float flightTime);
};
