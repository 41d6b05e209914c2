/*
 * Keeps each engine's set of enabled posts current and gives the home spot that the assistant
 * systems walk to.
 */
#include "game/assistants/assistant_component.h"

#include "host/app/engine.h"
#include "host/scene/node.h"

host::InstanceSet<AssistantComponent>& AssistantComponent::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<AssistantComponent>>();
}

void AssistantComponent::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void AssistantComponent::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

host::Node* AssistantComponent::HomePoint() const {
    // The empty list is caught first, since calling front on it is undefined.
    return actionPoints.empty() ? nullptr : actionPoints.front().Get();
}

LAPIDARY_REGISTER_COMPONENT(AssistantComponent, "AssistantComponent")
