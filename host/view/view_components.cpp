/*
 * Keeps visuals, custom visuals and sparkle bursts in the view module's live lists for as long as
 * they are enabled, and resolves a visual's mesh key through the library. The registrations at the
 * end tie component types to their names.
 */
#include "host/app/engine.h"
#include "host/render/meshes/mesh_library.h"
#include "host/view/camera.h"
#include "host/view/custom_visual.h"
#include "host/view/sparkle_burst.h"
#include "host/view/view_module.h"
#include "host/view/visual.h"

namespace host {

void SparkleBurst::OnEnable() {
    // Taken anew at each enable, so a burst that is switched off and on starts over.
    startTime = GetEngine().Time().frameTime;
    GetEngine().Views().Sparkles().Add(*this);
}

void SparkleBurst::OnDisable() {
    GetEngine().Views().Sparkles().Remove(*this);
}

void Visual::OnEnable() {
    GetEngine().Views().Visuals().Add(*this);
}

void Visual::OnDisable() {
    GetEngine().Views().Visuals().Remove(*this);
}

const MeshData* Visual::Mesh() const {
    // A null result is kept as well: an unknown key costs one lookup until `mesh` changes.
    if (!resolvedOnce || resolvedKey != mesh) {
        resolvedKey = mesh;
        resolved = MeshLibrary::Find(mesh);
        resolvedOnce = true;
    }
    return resolved;
}

void CustomVisual::OnEnable() {
    GetEngine().Views().Customs().Add(*this);
}

void CustomVisual::OnDisable() {
    GetEngine().Views().Customs().Remove(*this);
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::Camera, "Camera")
LAPIDARY_REGISTER_COMPONENT(host::Visual, "Visual")
LAPIDARY_REGISTER_COMPONENT(host::SparkleBurst, "SparkleBurst")
