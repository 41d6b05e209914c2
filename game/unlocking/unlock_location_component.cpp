/*
 * Keeps the enabled locations in a per-engine set, records the scene price before payments lower
 * it, and switches a zone's marking and trigger volume together.
 */
#include "game/unlocking/unlock_location_component.h"

#include "host/app/engine.h"
#include "host/physics_scene/collider.h"
#include "host/scene/node.h"

host::InstanceSet<UnlockLocationComponent>& UnlockLocationComponent::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<UnlockLocationComponent>>();
}

void UnlockLocationComponent::Awake() {
    scenePrice = locationPrice;
}

void UnlockLocationComponent::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void UnlockLocationComponent::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

void UnlockLocationComponent::SetZoneOpen(bool status) {
    host::Node* marking = zone.Get();
    if (marking == nullptr) {
        return;
    }
    marking->SetActive(status);
    // The walk goes up from the marking and stops at the first node with colliders, so volumes
    // higher up keep their state; if no node has one, only the marking changes.
    for (host::Node* node = marking; node != nullptr; node = node->Parent()) {
        const std::vector<host::Collider*> volumes = node->GetComponents<host::Collider>();
        if (volumes.empty()) {
            continue;
        }
        for (host::Collider* volume : volumes) {
            volume->SetEnabled(status);
        }
        return;
    }
}

LAPIDARY_REGISTER_COMPONENT(UnlockLocationComponent, "UnlockLocationComponent")
