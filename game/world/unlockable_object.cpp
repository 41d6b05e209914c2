/*
 * Supplies what unlockable objects share: a name taken from the node, the default zone switch and
 * the swap of looks.
 */
#include "game/world/unlockable_object.h"

#include "game/world/unlock_zone_component.h"
#include "host/scene/node.h"

const std::string& UnlockableObject::GetName() const {
    return GetNode().Name();
}

void UnlockableObject::SetZoneOpen(bool status) {
    const host::Node* point = UnlockPoint();
    // With no unlock point, or no zone component on it, the call does nothing.
    if (UnlockZoneComponent* zone =
            point != nullptr ? point->GetComponent<UnlockZoneComponent>() : nullptr) {
        zone->SetBuildingOpen(status);
    }
}

void UnlockableObject::ShowLook(bool status, const host::NodeRef& openLook,
                                const host::NodeRef& lockedLook) {
    // Either look may be missing; the other is still switched.
    if (host::Node* visual = openLook.Get()) {
        visual->SetActive(status);
    }
    if (host::Node* zone = lockedLook.Get()) {
        zone->SetActive(!status);
    }
}
