#include "host/app/engine.h"
#include "host/view/camera.h"
#include "host/view/character_visual.h"
#include "host/view/sparkle_burst.h"
#include "host/view/visual.h"

namespace host {

void SparkleBurst::OnEnable() {
    startTime = GetEngine().Time().frameTime;
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::Camera, "Camera")
LAPIDARY_REGISTER_COMPONENT(host::Visual, "Visual")
LAPIDARY_REGISTER_COMPONENT(host::CharacterVisual, "CharacterVisual")
LAPIDARY_REGISTER_COMPONENT(host::SparkleBurst, "SparkleBurst")
