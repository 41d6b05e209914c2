#pragma once
#include <functional>
#include <vector>

#include "game/world/item_component.h"
#include "host/scene/component.h"
#include "host/scene/node.h"
#include "host/scene/node_ref.h"

// The one way money on a desk or a pack reaches the player: the top item flies into the
// taker and, on landing, is gone and its worth is in the balance.
class MoneyPickUp {
public:
    using Money = std::vector<host::ComponentRef<ItemComponent>>;

    // Takes the top item off `money` (a gone item is only dropped from the list) and flies it
    // into `taker` over `time`, swelling by `scale`. When it lands, and only while `owner`
    // lives: the item is destroyed, `worth()` is added to the balance with a light vibration,
    // then `landed` runs, if given.
    static void TakeTop(Money& money, host::Node& taker, host::Component& owner, float time,
                        float scale, std::function<int()> worth,
                        std::function<void()> landed = nullptr);
};
