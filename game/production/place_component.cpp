#include "game/production/place_component.h"

#include "game/world/bubble_ui_type.h"
#include "game/world/extensions.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

host::InstanceSet<PlaceComponent>& PlaceComponent::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<PlaceComponent>>();
}

namespace {

// The player-upgrade zone is known here only by its class name, so that a source does not
// depend on the unlocking code that owns it.
bool IsUpgradeZone(const host::Component& component) {
    return component.ClassName() == "UpgradeComponent";
}

bool HasActiveUpgradeZone(const host::Node& node) {
    for (const host::Component* component : node.GetComponentsInChildren<host::Component>()) {
        if (IsUpgradeZone(*component)) {
            return true;
        }
    }
    return false;
}

// An upgrade spot standing on the source belongs to the working source: it shows only while
// the source is open.
void ShowUpgradeZones(const host::Node& node, bool status) {
    for (const auto& child : node.Children()) {
        for (const auto& component : child->Components()) {
            if (IsUpgradeZone(*component)) {
                child->SetActive(status);
                break;
            }
        }
    }
}

}  // namespace

void PlaceComponent::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void PlaceComponent::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

void PlaceComponent::Start() {
    SetStatus(isOpen);
}

void PlaceComponent::SetStatus(bool status) {
    isOpen = status;
    ShowLook(status, visualZone, unlockZone);
    ShowUpgradeZones(GetNode(), status);
    if (status) {
        GetEngine().Routines().Start(*this, BubbleUpgrade());
    }
}

host::Routine PlaceComponent::BubbleUpgrade() {
    co_await host::Wait(1);
    host::Node* anchor = assistantPoint.Get();
    if (anchor == nullptr || !HasActiveUpgradeZone(GetNode())) {
        co_return;
    }
    Extensions::BubbleUIUpdate(BubbleUIType::Upgrade, *anchor, ItemType::None, 0);
}

LAPIDARY_REGISTER_COMPONENT(PlaceComponent, "PlaceComponent")
