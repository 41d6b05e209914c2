#pragma once
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "world/editor_visibility.h"
#include "world/upgrade_type.h"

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
