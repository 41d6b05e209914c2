#include "world/station_ghost.h"

#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "unlocking/unlockable_object.h"

void StationGhost::Start() {
    host::Node& station = GetNode();
    for (const Part& part : parts) {
        const host::Node* at = part.at.Get();
        if (at == nullptr) {
            continue;
        }
        // A child of the station, not of the part: a locked station hides its parts' nodes.
        host::Node& outline = GetScene().CreateNode(at->Name() + "Ghost", &station);
        outline.SetPosition(at->Position());
        outline.SetRotation(at->Rotation());
        outline.AddComponent<host::Visual>()->mesh = part.mesh;
        outlines.push_back(outline.Ref());
    }
    Show(Open());
}

void StationGhost::Update() {
    const bool open = Open();
    if (!shown || ghosted == open) {
        Show(open);
    }
}

bool StationGhost::Open() const {
    const auto* station = GetNode().GetComponent<UnlockableObject>();
    return station == nullptr || station->GetStatus();
}

void StationGhost::Show(bool open) {
    shown = true;
    ghosted = !open;
    for (const host::NodeRef& outline : outlines) {
        if (host::Node* node = outline.Get()) {
            node->SetActive(!open);
        }
    }
    for (const auto& visual : hide) {
        if (host::Visual* shown = visual.Get()) {
            shown->SetEnabled(open);
        }
    }
}

LAPIDARY_REGISTER_COMPONENT(StationGhost, "StationGhost")
