#include "game/assistants/assistant_component.h"

#include "host/scene/node.h"

host::InstanceSet<AssistantComponent> AssistantComponent::Hashset;

void AssistantComponent::OnEnable() {
    Hashset.Add(this);
}

void AssistantComponent::OnDisable() {
    Hashset.Remove(this);
}

host::Node* AssistantComponent::HomePoint() const {
    return actionPoints.empty() ? nullptr : actionPoints.front().Get();
}

LAPIDARY_REGISTER_COMPONENT(AssistantComponent, "AssistantComponent")
