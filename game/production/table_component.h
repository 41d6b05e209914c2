#pragma once
#include <vector>

#include "framework/data/item_type.h"
#include "game/production/table_item_data.h"
#include "game/world/editor_visibility.h"
#include "game/world/item_component.h"
#include "game/world/unlockable_object.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_label.h"

// A work table: its recipe slots with their queues and stock, and the finished pile. The
// conveyor fills the stock, crafting (the player's or an assembler's) empties it onto the
// pile, and the player or a seller takes from the pile; all keep the slot layout rule and take
// only from the end of a list.
class TableComponent final : public UnlockableObject {
public:
    using Items = std::vector<host::ComponentRef<ItemComponent>>;

    // The live instances in that engine's game.
    static host::InstanceSet<TableComponent>& Hashset(host::Engine& engine);

    InspectorType visibility = InspectorType::User;
    int sequentialOpening = 0;
    ItemType tableType = ItemType::None;
    std::vector<TableItemData> items;
    bool isOpen = false;
    int price = 0;  // what is left to pay for opening the table
    std::vector<host::ComponentRef<host::UiLabel>> texts;  // label i: the amount of slot i
    host::NodeRef productionPoint;
    host::NodeRef jewelryPoint;
    host::NodeRef assistantPoint;
    host::NodeRef lockPoint;
    host::NodeRef triggerConveyorPoint;
    host::NodeRef triggerJewelryPoint;
    host::NodeRef visualZone;
    host::NodeRef unlockZone;
    Items jewelryList;  // the finished pile, bottom first

    static void Describe(host::Fields<TableComponent>& fields) {
        fields.Add("visibility", &TableComponent::visibility);
        fields.Add("sequentialOpening", &TableComponent::sequentialOpening);
        fields.Add("tableType", &TableComponent::tableType);
        fields.Add("items", &TableComponent::items);
        fields.Add("isOpen", &TableComponent::isOpen);
        fields.Add("price", &TableComponent::price);
        fields.Add("texts", &TableComponent::texts);
        fields.Add("productionPoint", &TableComponent::productionPoint);
        fields.Add("jewelryPoint", &TableComponent::jewelryPoint);
        fields.Add("assistantPoint", &TableComponent::assistantPoint);
        fields.Add("lockPoint", &TableComponent::lockPoint);
        fields.Add("triggerConveyorPoint", &TableComponent::triggerConveyorPoint);
        fields.Add("triggerJewelryPoint", &TableComponent::triggerJewelryPoint);
        fields.Add("visualZone", &TableComponent::visualZone);
        fields.Add("unlockZone", &TableComponent::unlockZone);
    }

    void OnEnable() override;
    void OnDisable() override;
    // Writes the slot labels and applies the scene's status.
    void Start() override;

    host::Node* TriggerConveyorPoint() const { return triggerConveyorPoint.Get(); }
    host::Node* TriggerJewelryPoint() const { return triggerJewelryPoint.Get(); }
    host::Node* LockPoint() const override { return lockPoint.Get(); }
    host::Node* ProductionPoint() const { return productionPoint.Get(); }
    host::Node* JewelryPoint() const { return jewelryPoint.Get(); }
    host::Node* AssistantPoint() const { return assistantPoint.Get(); }
    host::Node* UnlockPoint() const override { return unlockZone.Get(); }
    std::vector<TableItemData>& ItemList() { return items; }
    const std::vector<TableItemData>& ItemList() const { return items; }
    Items& JewelryList() { return jewelryList; }

    bool GetStatus() const override { return isOpen; }
    int GetOpeningNumber() const override { return sequentialOpening; }
    int GetPrice() const override { return price; }
    ItemType GetTableType() const { return tableType; }
    int GetJewelryCount() const { return static_cast<int>(jewelryList.size()); }

    // Open shows the working table and hides its unlock zone; closed the other way round.
    void SetStatus(bool status) override;
    void SetPrice(int priceNew) override { price = priceNew; }
    // Says so (TableOpenedSignal): its jewelry is to go on sale.
    void Opened(host::Engine& engine) override;

    // The first slot, in list order, that accepts this raw kind / lays this processed kind.
    TableItemData* SlotForRaw(ItemType raw);
    TableItemData* SlotForProcessed(ItemType processed);
};
