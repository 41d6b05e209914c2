#include "unlocking/unlock_assistant_component.h"

#include "host/physics_scene/collider.h"
#include "host/scene/node.h"

host::InstanceSet<UnlockAssistantComponent> UnlockAssistantComponent::Hashset;

void UnlockAssistantComponent::OnEnable() {
    Hashset.Add(this);
}

void UnlockAssistantComponent::OnDisable() {
    Hashset.Remove(this);
}

void UnlockAssistantComponent::SetAssistantOpen(bool status) {
    if (host::Node* marking = zone.Get()) {
        marking->SetActive(status);
    }
    for (host::Collider* volume : GetNode().GetComponents<host::Collider>()) {
        volume->SetEnabled(status);
    }
}

bool UnlockAssistantComponent::IsOffered() const {
    const host::Node* marking = zone.Get();
    return marking != nullptr && marking->ActiveSelf();
}

LAPIDARY_REGISTER_COMPONENT(UnlockAssistantComponent, "UnlockAssistantComponent")
