#pragma once
#include "game/world/editor_visibility.h"
#include "game/world/unlockable_object.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"

// A whole area of the floor sold in one piece: a cover stands where the content will be until
// the price is paid. The location's zone is paid like any unlock zone and takes part in the
// opening order. Its look is not swapped by SetStatus: the location system opens it, with the
// cover sinking and the content dropping in.
class UnlockLocationComponent final : public UnlockableObject {
public:
    // The live instances in that engine's game.
    static host::InstanceSet<UnlockLocationComponent>& Hashset(host::Engine& engine);

    InspectorType visibility = InspectorType::User;
    int sequentialOpening = 0;
    int locationPrice = 0;  // what is left to pay
    host::NodeRef zone;     // the zone's marking; the bubble and the pointer go here
    host::NodeRef locationClose;
    host::NodeRef locationOpen;
    bool isOpen = false;

    static void Describe(host::Fields<UnlockLocationComponent>& fields) {
        fields.Add("visibility", &UnlockLocationComponent::visibility);
        fields.Add("sequentialOpening", &UnlockLocationComponent::sequentialOpening);
        fields.Add("locationPrice", &UnlockLocationComponent::locationPrice);
        fields.Add("zone", &UnlockLocationComponent::zone);
        fields.Add("locationClose", &UnlockLocationComponent::locationClose);
        fields.Add("locationOpen", &UnlockLocationComponent::locationOpen);
        fields.Add("isOpen", &UnlockLocationComponent::isOpen);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    host::Node* UnlockPoint() const override { return zone.Get(); }
    // A location plays no unlock effect.
    host::Node* LockPoint() const override { return nullptr; }
    host::Node* LocationClose() const { return locationClose.Get(); }
    host::Node* LocationOpen() const { return locationOpen.Get(); }
    bool GetStatus() const override { return isOpen; }
    int GetOpeningNumber() const override { return sequentialOpening; }
    int GetLocationPrice() const { return locationPrice; }
    int GetPrice() const override { return locationPrice; }
    void SetStatus(bool status) override { isOpen = status; }
    void SetLocationPrice(int price) { locationPrice = price; }
    void SetPrice(int price) override { locationPrice = price; }
    // Shows or hides the marking and turns the zone's trigger volume (on the marking or its
    // nearest ancestor that has one) on or off to match, so a hidden zone cannot be entered.
    void SetZoneOpen(bool status) override;
    // The full price the scene gave, before saved records and payments replaced it.
    int ScenePrice() const { return scenePrice; }

private:
    int scenePrice = 0;
};
