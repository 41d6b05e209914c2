#pragma once

namespace host {

struct AgentParams {
    float radius = 0.35f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.1f;
    // 0 none (neither steers round nor is pushed by other agents), 1 low, 2 medium, 3 good,
    // 4 high.
    int avoidanceQuality = 4;
};

}  // namespace host
