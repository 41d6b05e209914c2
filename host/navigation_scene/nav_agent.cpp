/*
 * Passes a walker's requests on to the crowd under its agentId. OnEnable asks the navigation
 * module for that id and OnDisable gives it back; in between the id may still be -1 if the walker
 * could not be placed, so each call checks it first.
 */
#include "host/navigation_scene/nav_agent.h"

#include "host/app/engine.h"
#include "host/navigation/nav_crowd.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/navigation_scene/walkable_surface.h"

namespace host {

void NavAgent::OnEnable() {
    GetEngine().Navigation().AddAgent(*this);
}

void NavAgent::OnDisable() {
    GetEngine().Navigation().RemoveAgent(*this);
}

// Remembered even while not live: AddAgent sends it to the crowd once the walker has an id. True
// means the crowd was told, not that the target can be reached.
bool NavAgent::SetDestination(glm::vec3 target) {
    destination = target;
    hasDestination = true;
    if (agentId < 0) {
        return false;
    }
    GetEngine().Navigation().Crowd().SetDestination(agentId, target);
    return true;
}

// Clearing the flag also keeps the next enable from taking up the old destination, which otherwise
// survives a disable.
void NavAgent::ResetPath() {
    hasDestination = false;
    if (agentId >= 0) {
        GetEngine().Navigation().Crowd().ResetPath(agentId);
    }
}

bool NavAgent::HasPath() const {
    return agentId >= 0 && GetEngine().Navigation().Crowd().HasPath(agentId);
}

float NavAgent::RemainingDistance() const {
    return agentId >= 0 ? GetEngine().Navigation().Crowd().RemainingDistance(agentId) : 0.0f;
}

glm::vec3 NavAgent::Velocity() const {
    return agentId >= 0 ? GetEngine().Navigation().Crowd().Velocity(agentId) : glm::vec3(0);
}

void NavAgent::Warp(glm::vec3 position) {
    GetNode().SetPosition(position);
    if (agentId >= 0) {
        GetEngine().Navigation().Crowd().Warp(agentId, position);
    }
}

// The crowd holds its own parameters, so a changed field has no effect there until this is called.
// angularSpeed is absent because the module reads it from the component on each update.
void NavAgent::ApplySettings() {
    if (agentId < 0) {
        return;
    }
    AgentParams params;
    params.radius = radius;
    params.speed = speed;
    params.acceleration = acceleration;
    params.stoppingDistance = stoppingDistance;
    params.avoidanceQuality = static_cast<int>(obstacleAvoidanceType);
    GetEngine().Navigation().Crowd().SetParams(agentId, params);
}

std::vector<glm::vec3> NavAgent::PathCorners() const {
    return agentId >= 0 ? GetEngine().Navigation().Crowd().PathCorners(agentId)
                        : std::vector<glm::vec3>{};
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::NavAgent, "NavAgent")
LAPIDARY_REGISTER_COMPONENT(host::WalkableSurface, "WalkableSurface")
