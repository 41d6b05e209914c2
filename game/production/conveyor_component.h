#pragma once
#include <vector>

#include "game/production/table_component.h"
#include "game/world/editor_visibility.h"
#include "game/world/item_component.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"

// The belt under a table: one item at a time rides its three points, turning into the
// processed kind on the way, and lands on the table's stock.
class ConveyorComponent : public host::Component {
public:
    // The live instances in that engine's game.
    static host::InstanceSet<ConveyorComponent>& Hashset(host::Engine& engine);

    InspectorType visibility = InspectorType::User;
    host::ComponentRef<::TableComponent> tableComponent;
    std::vector<host::NodeRef> productionPoints;       // entry, middle, exit
    host::ComponentRef<ItemComponent> itemProduction;  // the belt item; none while idle

    static void Describe(host::Fields<ConveyorComponent>& fields) {
        fields.Add("visibility", &ConveyorComponent::visibility);
        fields.Add("tableComponent", &ConveyorComponent::tableComponent);
        fields.Add("productionPoints", &ConveyorComponent::productionPoints);
    }

    void OnEnable() override;
    void OnDisable() override;

    ::TableComponent* TableComponent() const { return tableComponent.Get(); }
    ItemComponent* ItemProduction() const { return itemProduction.Get(); }
    const std::vector<host::NodeRef>& ProductionPointList() const { return productionPoints; }
    void SetItem(ItemComponent* item) { itemProduction = item; }
};
