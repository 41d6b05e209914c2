/*
 * Makes an assistant post's hire spot behave as something that can be bought. Price and opening
 * number are read through to the post above the node, while the spot itself keeps only the open
 * flag, its marking and its trigger volumes. Enabled spots are listed in a per-engine set, which
 * the hiring system walks to restore workers and offer spots.
 */
#include "game/unlocking/unlock_assistant_component.h"

#include "game/assistants/assistant_component.h"
#include "host/app/engine.h"
#include "host/physics_scene/collider.h"
#include "host/scene/node.h"

host::InstanceSet<UnlockAssistantComponent>& UnlockAssistantComponent::Hashset(
    host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<UnlockAssistantComponent>>();
}

void UnlockAssistantComponent::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void UnlockAssistantComponent::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

void UnlockAssistantComponent::SetAssistantOpen(bool status) {
    if (host::Node* marking = zone.Get()) {
        marking->SetActive(status);
    }
    // Every collider on the spot's own node is switched; those on child nodes are left as they
    // are.
    for (host::Collider* volume : GetNode().GetComponents<host::Collider>()) {
        volume->SetEnabled(status);
    }
}

bool UnlockAssistantComponent::IsOffered() const {
    const host::Node* marking = zone.Get();
    // Only the marking's own flag counts, so an inactive parent does not make the spot read as
    // withdrawn.
    return marking != nullptr && marking->ActiveSelf();
}

int UnlockAssistantComponent::GetPrice() const {
    const AssistantComponent* post = Post();
    return isOpen || post == nullptr ? 0 : post->GetAssistantPrice();
}

void UnlockAssistantComponent::SetPrice(int price) {
    if (AssistantComponent* post = Post()) {
        // The price is stored on the post, so spots sharing a post share its price.
        post->assistantPrice = price;
    }
}

int UnlockAssistantComponent::GetOpeningNumber() const {
    const AssistantComponent* post = Post();
    return post != nullptr ? post->GetOpeningNumber() : 0;
}

host::Node* UnlockAssistantComponent::UnlockPoint() const {
    return &GetNode();
}

host::Node* UnlockAssistantComponent::LockPoint() const {
    const AssistantComponent* post = Post();
    return post != nullptr ? post->HomePoint() : nullptr;
}

AssistantComponent* UnlockAssistantComponent::Post() const {
    return GetNode().GetComponentInParent<AssistantComponent>();
}

LAPIDARY_REGISTER_COMPONENT(UnlockAssistantComponent, "UnlockAssistantComponent")
