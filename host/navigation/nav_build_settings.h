/*
 * Default cell sizes and agent dimensions for building a navigation mesh.
 */
#pragma once

namespace host {

struct NavBuildSettings {
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentRadius = 0.3f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.2f;
};

}  // namespace host
