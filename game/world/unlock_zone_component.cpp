/*
 * Keeps the enabled zones in a set held by the engine's context, and switches a zone's marking and
 * colliders together.
 */
#include "game/world/unlock_zone_component.h"

#include "host/app/engine.h"
#include "host/physics_scene/collider.h"
#include "host/scene/node.h"

host::InstanceSet<UnlockZoneComponent>& UnlockZoneComponent::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<UnlockZoneComponent>>();
}

void UnlockZoneComponent::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void UnlockZoneComponent::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

bool UnlockZoneComponent::GetStatus() const {
    const host::Node* marking = zone.Get();
    // ActiveSelf asks about the marking's own switch, not its parents'. A zone with no marking
    // counts as not offered.
    return marking != nullptr && marking->ActiveSelf();
}

void UnlockZoneComponent::SetBuildingOpen(bool status) {
    if (host::Node* marking = zone.Get()) {
        marking->SetActive(status);
    }
    // Every collider on this node follows the status, even when there is no marking.
    for (host::Collider* volume : GetNode().GetComponents<host::Collider>()) {
        volume->SetEnabled(status);
    }
}

LAPIDARY_REGISTER_COMPONENT(UnlockZoneComponent, "UnlockZoneComponent")
