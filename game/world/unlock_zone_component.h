#pragma once
#include "game/world/editor_visibility.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"

// The floor zone of a locked table, source or cash desk, on the zone's trigger volume. It sits
// inside the object's unlock node, so it leaves the registry when the object opens and hides
// that node.
class UnlockZoneComponent : public host::Component {
public:
    // The live instances in that engine's game.
    static host::InstanceSet<UnlockZoneComponent>& Hashset(host::Engine& engine);

    InspectorType visibility = InspectorType::User;
    host::NodeRef zone;  // the visible marking

    static void Describe(host::Fields<UnlockZoneComponent>& fields) {
        fields.Add("visibility", &UnlockZoneComponent::visibility);
        fields.Add("zone", &UnlockZoneComponent::zone);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Whether the zone is offered for payment (its marking shows).
    bool GetStatus() const;
    // Shows or hides the marking and turns the trigger volume on or off to match, so a hidden
    // zone cannot be entered.
    void SetBuildingOpen(bool status);
};
