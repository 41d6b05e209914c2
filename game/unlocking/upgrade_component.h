#pragma once
#include "game/world/editor_visibility.h"
#include "game/world/upgrade_type.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

// The upgrade spot: a trigger volume whose panel sells the upgrades of its type.
class UpgradeComponent : public host::Component {
public:
    InspectorType visibility = InspectorType::User;
    UpgradeType type = UpgradeType::Player;

    static void Describe(host::Fields<UpgradeComponent>& fields) {
        fields.Add("visibility", &UpgradeComponent::visibility);
        fields.Add("type", &UpgradeComponent::type);
    }

    UpgradeType GetUpgradeType() const { return type; }
};
