#pragma once
#include "framework/data/item_type.h"
#include "game/world/editor_visibility.h"
#include "game/world/unlockable_object.h"
#include "host/routines/routine.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"

// A material source: hands out its kind without limit, each item made on the spot from the
// kind's template. It stores nothing; the pick-up, the loader and the unlocking read it.
class PlaceComponent final : public UnlockableObject {
public:
    // The live instances in that engine's game.
    static host::InstanceSet<PlaceComponent>& Hashset(host::Engine& engine);

    InspectorType visibility = InspectorType::User;
    int sequentialOpening = 0;
    bool isOpen = false;
    int price = 0;  // what is left to pay for opening the source
    ItemType type = ItemType::None;
    host::NodeRef spawnPoint;
    host::NodeRef assistantPoint;  // also the anchor of the upgrade bubble
    host::NodeRef lockPoint;
    host::NodeRef triggerPoint;
    host::NodeRef visualZone;
    host::NodeRef unlockZone;

    static void Describe(host::Fields<PlaceComponent>& fields) {
        fields.Add("visibility", &PlaceComponent::visibility);
        fields.Add("sequentialOpening", &PlaceComponent::sequentialOpening);
        fields.Add("isOpen", &PlaceComponent::isOpen);
        fields.Add("price", &PlaceComponent::price);
        fields.Add("type", &PlaceComponent::type);
        fields.Add("spawnPoint", &PlaceComponent::spawnPoint);
        fields.Add("assistantPoint", &PlaceComponent::assistantPoint);
        fields.Add("lockPoint", &PlaceComponent::lockPoint);
        fields.Add("triggerPoint", &PlaceComponent::triggerPoint);
        fields.Add("visualZone", &PlaceComponent::visualZone);
        fields.Add("unlockZone", &PlaceComponent::unlockZone);
    }

    void OnEnable() override;
    void OnDisable() override;
    // The scene's status holds from the first frame on.
    void Start() override;

    host::Node* TriggerPoint() const { return triggerPoint.Get(); }
    host::Node* LockPoint() const override { return lockPoint.Get(); }
    host::Node* SpawnPoint() const { return spawnPoint.Get(); }
    host::Node* AssistantPoint() const { return assistantPoint.Get(); }
    host::Node* UnlockPoint() const override { return unlockZone.Get(); }

    int GetOpeningNumber() const override { return sequentialOpening; }
    bool GetStatus() const override { return isOpen; }
    ItemType GetItemType() const { return type; }
    int GetPrice() const override { return price; }
    void SetPrice(int priceNew) override { price = priceNew; }

    // Open shows the working source with any upgrade spot on it, hides its unlock zone and, a
    // second later, asks for the upgrade bubble if an upgrade spot stands here.
    void SetStatus(bool status) override;
    host::Routine BubbleUpgrade();
};
