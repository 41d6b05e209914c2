#pragma once
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"

// Marks a panel that holds the player's attention while it is shown (settings, an upgrade or a
// hire panel). World marks that are drawn over the interface, such as the tutorial's arrow,
// step aside while any of them is up rather than sit on its buttons.
class ModalPanelComponent : public host::Component {
public:
    static host::InstanceSet<ModalPanelComponent> Hashset;

    static void Describe(host::Fields<ModalPanelComponent>&) {}

    static bool AnyShown() { return Hashset.Count() > 0; }

    void OnEnable() override;
    void OnDisable() override;
};
