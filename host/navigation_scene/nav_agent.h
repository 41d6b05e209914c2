#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

enum class AvoidanceQuality { None = 0, Low = 1, Medium = 2, Good = 3, High = 4 };

// A walker on the walkable mesh: it moves its node towards a destination and turns it along
// its movement. It is placed on the mesh where its node is when it becomes live.
class NavAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 720;  // degrees per second
    float stoppingDistance = 0.1f;
    float radius = 0.35f;
    AvoidanceQuality obstacleAvoidanceType = AvoidanceQuality::High;

    static void Describe(Fields<NavAgent>& fields) {
        fields.Add("speed", &NavAgent::speed);
        fields.Add("acceleration", &NavAgent::acceleration);
        fields.Add("angularSpeed", &NavAgent::angularSpeed);
        fields.Add("stoppingDistance", &NavAgent::stoppingDistance);
        fields.Add("radius", &NavAgent::radius);
        fields.Add("obstacleAvoidanceType", &NavAgent::obstacleAvoidanceType);
    }

    bool SetDestination(glm::vec3 target);
    void ResetPath();
    glm::vec3 Destination() const { return destination; }
    bool HasPath() const;
    float RemainingDistance() const;
    glm::vec3 Velocity() const;
    void Warp(glm::vec3 position);
    // Applies changed settings (speed, stopping distance, ...) to the walker.
    void ApplySettings();
    std::vector<glm::vec3> PathCorners() const;

    void OnEnable() override;
    void OnDisable() override;

    int agentId = -1;  // in the crowd; -1 while not live
    glm::vec3 destination{0};
    bool hasDestination = false;
};

}  // namespace host

LAPIDARY_ENUM_NAMES(host::AvoidanceQuality, {host::AvoidanceQuality::None, "None"},
                    {host::AvoidanceQuality::Low, "Low"},
                    {host::AvoidanceQuality::Medium, "Medium"},
                    {host::AvoidanceQuality::Good, "Good"}, {host::AvoidanceQuality::High, "High"})
