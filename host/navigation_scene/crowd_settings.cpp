/*
 * Hands the scene's agent limit to the navigation module, with a text naming this node for the
 * full-crowd warning.
 */
#include "host/navigation_scene/crowd_settings.h"

#include "host/app/engine.h"
#include "host/navigation_scene/navigation_module.h"

namespace host {

void CrowdSettings::Awake() {
    GetEngine().Navigation().SetAgentLimit(
        maxAgents, "maxAgents of CrowdSettings on '" + GetNode().Path() + "'");
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::CrowdSettings, "CrowdSettings")
