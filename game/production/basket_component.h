#pragma once
#include "game/world/editor_visibility.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"

// A bin the player throws unwanted carried items into; its volume sits on its own node.
class BasketComponent : public host::Component {
public:
    InspectorType visibility = InspectorType::User;
    host::NodeRef dropPoint;  // where thrown items fly

    static void Describe(host::Fields<BasketComponent>& fields) {
        fields.Add("visibility", &BasketComponent::visibility);
        fields.Add("dropPoint", &BasketComponent::dropPoint);
    }

    host::Node* DropPoint() const { return dropPoint.Get(); }
};
