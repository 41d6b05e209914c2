#pragma once
#include "framework/data/item_type.h"
#include "game/world/item_stage.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"

// Anything that can be carried, laid on a table or paid with. The template sets the kind, the
// sale value and the point the next stacked item hangs on.
class ItemComponent : public host::Component {
public:
    // Every live item, for the checks that account for each one.
    // The live instances in that engine's game.
    static host::InstanceSet<ItemComponent>& Hashset(host::Engine& engine);

    int price = 0;
    ItemType type = ItemType::None;
    host::NodeRef stackPoint;
    ItemStage itemStage = ItemStage::Resting;

    static void Describe(host::Fields<ItemComponent>& fields) {
        fields.Add("price", &ItemComponent::price);
        fields.Add("type", &ItemComponent::type);
        fields.Add("stackPoint", &ItemComponent::stackPoint);
        fields.Add("itemStage", &ItemComponent::itemStage);
    }

    void OnEnable() override { Hashset(GetEngine()).Add(this); }
    void OnDisable() override { Hashset(GetEngine()).Remove(this); }

    ItemType GetItemType() const { return type; }
    ItemStage GetItemStage() const { return itemStage; }
    void SetItemStage(ItemStage value) { itemStage = value; }
    int GetJewelryPrice() const { return price; }
    host::Node* StackPoint() const { return stackPoint.Get(); }
};
