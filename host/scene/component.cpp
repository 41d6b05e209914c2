/*
 * Answers a component's questions through its node and the class registry, and passes enabled
 * changes on to the scene.
 */
#include "host/scene/component.h"

#include "host/scene/node.h"
#include "host/scene/scene.h"

#include "host/scene/class_registry.h"

namespace host {

Scene& Component::GetScene() const {
    return node->GetScene();
}

Engine& Component::GetEngine() const {
    return node->GetScene().GetEngine();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    // The flag is already changed when the scene compares states; the component must be attached
    // to a node by now.
    node->GetScene().SyncLiveness(*node);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && node != nullptr && node->ActiveInHierarchy();
}

const std::string& Component::ClassName() const {
    // Static, because the function returns a reference.
    static const std::string unnamed = "Component";
    const ComponentClass* type = ClassRegistry::Instance().ClassOf(*this);
    return type != nullptr ? type->name : unnamed;
}

}  // namespace host
