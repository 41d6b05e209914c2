#pragma once
#include <vector>

#include "game/world/editor_visibility.h"
#include "game/world/item_component.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"

// The player's starting capital, laid out as money items in columns on the pack until it is
// collected.
class StartPackComponent : public host::Component {
public:
    using Money = std::vector<host::ComponentRef<ItemComponent>>;

    // The live instances in that engine's game.
    static host::InstanceSet<StartPackComponent>& Hashset(host::Engine& engine);

    InspectorType visibility = InspectorType::User;
    std::vector<host::NodeRef> moneyPoints;
    bool isActive = false;
    // Filled at run time and left out of Describe, unlike the fields above.
    Money moneyList;  // in the order laid

    static void Describe(host::Fields<StartPackComponent>& fields) {
        fields.Add("visibility", &StartPackComponent::visibility);
        fields.Add("moneyPoints", &StartPackComponent::moneyPoints);
        fields.Add("isActive", &StartPackComponent::isActive);
    }

    void OnEnable() override;
    void OnDisable() override;

    const std::vector<host::NodeRef>& MoneyPointList() const { return moneyPoints; }
    // Hands out the list itself, so items added or taken by the caller change GetMoneyCount too.
    Money& MoneyList() { return moneyList; }
    int GetMoneyPointCount() const { return static_cast<int>(moneyPoints.size()); }
    int GetMoneyCount() const { return static_cast<int>(moneyList.size()); }
    bool GetStatus() const { return isActive; }
    void SetStatus(bool status) { isActive = status; }
};
