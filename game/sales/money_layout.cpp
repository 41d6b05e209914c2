/*
 * Piles money items in columns on a desk's money points and works out the pause between pick-ups.
 * Lay makes an item from the money template, sets it at the start point, hangs it on the node
 * NextPoint picks and starts its flight. NextPoint goes by the list's length, so the item may join
 * the list only after its place is picked.
 */
#include "game/sales/money_layout.h"

#include <algorithm>

#include "game/production/item_flight.h"
#include "game/sales/cashbox_component.h"
#include "host/app/engine.h"

host::Node& MoneyLayout::NextPoint(const std::vector<host::NodeRef>& points, const Money& money,
                                   host::Node& fallback) {
    const std::size_t count = money.size();
    const std::size_t columns = points.size();
    if (columns == 0) {
        return fallback;
    }
    if (count < columns) {
        host::Node* point = points[count].Get();
        return point != nullptr ? *point : fallback;
    }
    // With 3 points and 7 items lying, the next item rests on item 4, which was laid on item 1,
    // which lies on point 1.
    if (ItemComponent* below = money[count - columns].Get()) {
        if (host::Node* top = below->StackPoint()) {
            return *top;
        }
        return below->GetNode();
    }
    return fallback;
}

float MoneyLayout::PickUpInterval(float cooldown, int left) {
    if (!(cooldown > 0)) {
        return 0;  // no pacing at all, rather than a clamp with its bounds crossed
    }
    const float longest = cooldown / 3;
    if (left <= 0) {
        return longest;
    }
    // For a cooldown of 1, ten items left give 0.1, while two would give 0.5 and are held at
    // 0.333.
    return std::clamp(cooldown / static_cast<float>(left), 0.0f, longest);
}

const ResourceData* MoneyLayout::MoneyResource(const Ravlo::GameData& game) {
    for (const ResourceData& entry : game.resourceData) {
        if (entry.Type == ResourceType::Money) {
            return &entry;
        }
    }
    return nullptr;
}

void MoneyLayout::Lay(host::Engine& engine, const Ravlo::GameData& game, CashboxComponent& desk,
                      const host::NodeRef& startPoint, float flightTime) {
    const ResourceData* money = MoneyResource(game);
    if (money == nullptr || !money->Prefab) {
        return;
    }
    const host::Instantiated made = engine.TryInstantiate(money->Prefab);
    if (!made) {
        return;
    }
    host::Node& node = *made;
    ItemComponent* item = node.GetComponent<ItemComponent>();
    if (item == nullptr) {
        engine.Fail("the money template '" + money->Prefab.Name() + "' has no ItemComponent");
        engine.Destroy(node);
        return;
    }
    const host::Node* start = startPoint.Get();
    node.SetPosition(start != nullptr ? start->Position() : desk.GetNode().Position());
    node.SetParent(&NextPoint(desk.MoneyPointList(), desk.MoneyList(), desk.GetNode()), true);
    // The callback holds a reference to the node, so an item destroyed before the flight ends is
    // simply not found.
    ItemFlight::Fly(*item, 5, flightTime, 1, 1, [laid = node.Ref()] {
        if (host::Node* target = laid.Get()) {
            ItemFlight::StopTweens(*target);
        }
    });
    desk.MoneyList().emplace_back(item);
    ++desk.moneyPaid;
}
