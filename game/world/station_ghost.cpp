/*
 * Draws a locked station as boxes in place of its parts. Start measures each part's mesh and
 * creates one outline node for it, then Show sets the first state. Update asks the station each
 * frame whether it is open, but switches nodes and visuals only when the answer changes.
 */
#include "game/world/station_ghost.h"

#include <optional>
#include "game/world/unlockable_object.h"
#include "host/app/engine.h"
#include "host/render/meshes/mesh_data.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "host/view/view_module.h"

void StationGhost::Start() {
    station = GetNode().GetComponent<UnlockableObject>();
    host::Node& owner = GetNode();
    for (const host::NodeRef& part : parts) {
        const host::Node* piece = part.Get();
        const host::Visual* look = piece != nullptr ? piece->GetComponent<host::Visual>() : nullptr;
        // Only the mesh's size: measured once per build of the program, not built each start.
        const std::optional<host::MeshBoundsCache::Bounds> bounds =
            look != nullptr ? GetEngine().Views().MeshBounds().Of(look->mesh) : std::nullopt;
        // A part that is missing, has no Visual or has no measured bounds gets no outline; the
        // others still do.
        if (!bounds) {
            continue;
        }
        // A child of the station, not of the piece: a locked station hides its pieces' nodes.
        host::Node& outline = GetScene().CreateNode(piece->Name() + "Ghost", &owner);
        const glm::vec3 scale = piece->LossyScale();
        const glm::vec3 size = (bounds->max - bounds->min) * scale;
        const glm::vec3 middle = (bounds->max + bounds->min) * 0.5f * scale;
        // The mesh's centre may lie off the piece's origin, so the offset is turned with the
        // piece. Height is left out: the outline keeps the piece's own y.
        outline.SetPosition(piece->Position() +
                            piece->Rotation() * glm::vec3(middle.x, 0, middle.z));
        outline.SetRotation(piece->Rotation());
        // The outline inherits the owner's scale, so that is divided out: a size of 2 under a
        // scale of 0.5 needs a local 4. The lower limits keep flat pieces visible and prevent
        // division by zero.
        outline.SetLocalScale(glm::max(glm::abs(size), glm::vec3(0.05f)) /
                              glm::max(glm::abs(owner.LossyScale()), glm::vec3(1e-4f)));
        outline.AddComponent<host::Visual>()->mesh = outlineMesh;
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
    const UnlockableObject* object = station.Get();
    // Without an UnlockableObject on the node it counts as open, so no outline shows.
    return object == nullptr || object->GetStatus();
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
        // Inside this loop shown is the visual and hides the member flag of that name.
        if (host::Visual* shown = visual.Get()) {
            shown->SetEnabled(open);
        }
    }
}

LAPIDARY_REGISTER_COMPONENT(StationGhost, "StationGhost")
