#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "host/navigation/agent_params.h"

namespace host {

class NavMesh;

using AgentId = int;  // -1 = none

// Agents walking the walkable mesh with steering, avoidance and separation. An agent stops once
// its remaining path is within its stopping distance and keeps its target, so it walks back if
// pushed away. A walker that gets nowhere for a while (wedged among standing agents) pushes
// through them until it arrives or is sent elsewhere. Unknown ids are ignored (queries return
// zero / empty / false).
class NavCrowd {
public:
    explicit NavCrowd(int maxAgents = 128);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Binds to the mesh as it is now; agents are re-placed where they stand and keep their
    // destinations. The crowd keeps that mesh alive: rebuilding or destroying the NavMesh
    // afterwards is safe, and the crowd walks the old mesh until Attach is called again.
    // Attaching an unbuilt mesh detaches: agents are kept and stand still.
    void Attach(const NavMesh& mesh);

    // Placed on the closest mesh point (once attached). -1 when the crowd is full or the
    // position is not finite.
    AgentId AddAgent(glm::vec3 position, const AgentParams& params);
    void RemoveAgent(AgentId id);
    // The target is the closest mesh point to `destination`.
    void SetDestination(AgentId id, glm::vec3 destination);
    void ResetPath(AgentId id);
    void SetParams(AgentId id, const AgentParams& params);
    void Warp(AgentId id, glm::vec3 position);

    glm::vec3 Position(AgentId id) const;
    glm::vec3 Velocity(AgentId id) const;
    // Along the path (to its reachable end when the target cannot be reached); 0 with no target;
    // the straight distance while no mesh is attached.
    float RemainingDistance(AgentId id) const;
    bool HasPath(AgentId id) const;
    // From the agent's position to the end of its path; empty with no target.
    std::vector<glm::vec3> PathCorners(AgentId id) const;
    int AgentCount() const;
    // How many agents the crowd takes; never below those it has (1 to 4096).
    int MaxAgents() const;
    void SetMaxAgents(int maxAgents);

    void Update(float dt);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace host
