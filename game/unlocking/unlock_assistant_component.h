#pragma once
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"
#include "world/editor_visibility.h"

// The hire spot of an assistant post, on its trigger volume. Its marking is a child, so the
// spot stays registered while the marking is hidden.
class UnlockAssistantComponent : public host::Component {
public:
    static host::InstanceSet<UnlockAssistantComponent> Hashset;

    InspectorType visibility = InspectorType::User;
    host::NodeRef zone;   // the visible marking
    bool isOpen = false;  // the post's assistant is hired (now or restored at launch)

    static void Describe(host::Fields<UnlockAssistantComponent>& fields) {
        fields.Add("visibility", &UnlockAssistantComponent::visibility);
        fields.Add("zone", &UnlockAssistantComponent::zone);
    }

    void OnEnable() override;
    void OnDisable() override;

    bool GetStatus() const { return isOpen; }
    void SetStatus(bool status) { isOpen = status; }
    // Shows or hides the marking and turns the trigger volume on or off with it, so a hidden
    // spot cannot be stepped on.
    void SetAssistantOpen(bool status);
    // Whether the spot is offered: its marking shows.
    bool IsOffered() const;
};
