#pragma once
#include "game/world/editor_visibility.h"
#include "game/world/unlockable_object.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"

class AssistantComponent;

// The hire spot of an assistant post, on its trigger volume. Its marking is a child, so the
// spot stays registered while the marking is hidden. As something bought it is its post: the
// post's price and opening number, open once the post is staffed. It is paid in one go on
// the hire panel, never through an unlock zone.
class UnlockAssistantComponent : public UnlockableObject {
public:
    // The live instances in that engine's game.
    static host::InstanceSet<UnlockAssistantComponent>& Hashset(host::Engine& engine);

    InspectorType visibility = InspectorType::User;
    host::NodeRef zone;   // the visible marking
    bool isOpen = false;  // the post's assistant is hired (now or restored at launch)

    static void Describe(host::Fields<UnlockAssistantComponent>& fields) {
        fields.Add("visibility", &UnlockAssistantComponent::visibility);
        fields.Add("zone", &UnlockAssistantComponent::zone);
    }

    void OnEnable() override;
    void OnDisable() override;

    bool GetStatus() const override { return isOpen; }
    void SetStatus(bool status) override { isOpen = status; }
    // Shows or hides the marking and turns the trigger volume on or off with it, so a hidden
    // spot cannot be stepped on.
    void SetAssistantOpen(bool status);
    void SetZoneOpen(bool status) override { SetAssistantOpen(status); }

    // Nothing is left to pay once the post is staffed; before, the post's hire price.
    int GetPrice() const override;
    void SetPrice(int price) override;
    int GetOpeningNumber() const override;
    // The hire bubble sits on the spot; the worker appears at the post's home spot.
    host::Node* UnlockPoint() const override;
    host::Node* LockPoint() const override;
    // The nearest post on this node or above; null for a spot without one.
    AssistantComponent* Post() const;
    // Whether the spot is offered: its marking shows.
    bool IsOffered() const;
};
