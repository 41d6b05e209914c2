#pragma once
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"

// Marks a panel that holds the player's attention while it is shown (settings, an upgrade or a
// hire panel). World marks that are drawn over the interface, such as the tutorial's arrow,
// step aside while any of them is up rather than sit on its buttons.
class ModalPanelComponent : public host::Component {
public:
    // The live instances in that engine's game.
    static host::InstanceSet<ModalPanelComponent>& Hashset(host::Engine& engine);

    static void Describe(host::Fields<ModalPanelComponent>&) {}

    static bool AnyShown(host::Engine& engine) { return Hashset(engine).Count() > 0; }

    void OnEnable() override;
    void OnDisable() override;
};
