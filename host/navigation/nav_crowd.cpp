#include "host/navigation/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "host/core/float_math.h"
#include "host/navigation/nav_mesh.h"
#include "host/navigation/nav_mesh_data.h"

namespace host {

namespace {

// Detour approaches the end of a path ever more slowly; this close counts as there even with a
// stopping distance of zero.
constexpr float kArrivalEpsilon = 0.01f;
// Re-sending the target an agent already walks to would restart its path search every frame.
constexpr float kSameTarget = 0.01f;
// Detour slows agents within two radii of the end of their path. Separation from neighbours
// metres away would outweigh that steering and hold them short of it, so it ends this near.
constexpr float kSettleRadii = 3;
constexpr float kMinCrowdRadius = 0.5f;
// A walker that stays this near one place for this long is wedged among agents (in a doorway
// held by a standing queue, say); it then pushes through them, and they step aside.
constexpr float kStallReach = 0.3f;
constexpr float kStallSeconds = 1.5f;
constexpr int kMaxAgentsLimit = 4096;

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

float FiniteOr(float value, float fallback, float minimum) {
    return std::isfinite(value) ? std::max(value, minimum) : fallback;
}

AgentParams Sanitized(const AgentParams& in) {
    const AgentParams defaults;
    AgentParams out;
    out.radius = FiniteOr(in.radius, defaults.radius, 0.01f);
    out.height = FiniteOr(in.height, defaults.height, 0.01f);
    out.speed = FiniteOr(in.speed, defaults.speed, 0);
    out.acceleration = FiniteOr(in.acceleration, defaults.acceleration, 0);
    out.stoppingDistance = FiniteOr(in.stoppingDistance, defaults.stoppingDistance, 0);
    out.avoidanceQuality = std::clamp(in.avoidanceQuality, 0, 4);
    return out;
}

// Standing agents (no target, or arrived) neither sample avoidance velocities nor separate:
// with nothing to steer towards, both only cost time. Collisions still push them aside. A
// walker pushing through gathers no neighbours: it is neither steered nor pushed by them,
// while they, seeing it, are pushed out of its way.
dtCrowdAgentParams ToDetour(const AgentParams& p, bool separate, bool avoid, bool pushThrough) {
    dtCrowdAgentParams out;
    std::memset(&out, 0, sizeof(out));
    out.radius = p.radius;
    out.height = p.height;
    out.maxAcceleration = p.acceleration;
    out.maxSpeed = p.speed;
    out.pathOptimizationRange = p.radius * 30;
    out.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.avoidanceQuality == 0 || pushThrough) {
        // Neighbours are gathered within this range; next to none means it neither steers
        // round other agents nor is pushed by them (they still make way for it).
        out.collisionQueryRange = p.radius * 0.01f;
        return out;
    }
    // Two metres of look-ahead is plenty at walking speed and keeps the wall segments and
    // neighbours each agent weighs few in a furnished hall.
    out.collisionQueryRange = p.radius * 6;
    out.separationWeight = 2;
    if (avoid) {
        out.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    if (separate) {
        out.updateFlags |= DT_CROWD_SEPARATION;
    }
    out.obstacleAvoidanceType = static_cast<unsigned char>(p.avoidanceQuality - 1);
    return out;
}

void SetAvoidanceLevels(dtCrowd* crowd) {
    struct Level {
        float velBias;
        unsigned char divs, rings, depth;
    };
    // Low to high: more sample directions and rings cost more and steer more smoothly. The
    // counts of directions are odd: with an even count Detour's adaptive sampling leaves one
    // sample of each ring unwritten and steers by whatever the stack held, so the same seed
    // would walk the crowd differently from run to run.
    const Level levels[4] = {{0.5f, 5, 1, 1}, {0.5f, 5, 2, 1}, {0.5f, 7, 2, 2}, {0.5f, 9, 2, 2}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
        params.velBias = levels[i].velBias;
        params.adaptiveDivs = levels[i].divs;
        params.adaptiveRings = levels[i].rings;
        params.adaptiveDepth = levels[i].depth;
        crowd->setObstacleAvoidanceParams(i, &params);
    }
}

glm::vec3 ToVec(const float* v) {
    return glm::vec3(v[0], v[1], v[2]);
}

}  // namespace

struct NavCrowd::State {
    struct Agent {
        AgentParams params;
        glm::vec3 position{0};
        glm::vec3 destination{0};  // as asked; snapped again on every mesh it is placed on
        glm::vec3 target{0};       // on the mesh
        dtPolyRef targetRef = 0;
        bool hasTarget = false;
        bool stopped = false;
        bool separating = true;
        bool avoiding = true;
        bool pushingThrough = false;
        glm::vec3 stallPoint{0};  // where the walker was when it last got anywhere
        float stalled = 0;        // seconds since
        int slot = -1;            // in the Detour crowd
        // Its last crowd update left it exactly as it was (standing, not pushed, nothing
        // changed for it since): with no one near enough to move it, the next would too.
        bool resting = false;
        bool skipped = false;  // left out of this update
    };

    int maxAgents = 0;
    std::shared_ptr<NavMeshData> mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    float crowdRadius = 0;
    // By id, so re-placing them is deterministic. Ids only grow, so a new agent goes last; a
    // sorted vector is searched every frame for each agent, faster than a tree's nodes.
    std::vector<std::pair<AgentId, Agent>> agents;
    mutable std::size_t lastFound = 0;
    AgentId nextId = 0;
    // Where an agent stands on the floor and how far it looks for neighbours (with a margin),
    // for sorting out who rests.
    struct Reach {
        Agent* agent;
        glm::vec2 at;
        float range;
    };
    std::vector<Reach> resting;  // reused by every update
    std::vector<Reach> takingPart;

    auto Slot(AgentId id) const {
        return std::lower_bound(
            agents.begin(), agents.end(), id,
            [](const std::pair<AgentId, Agent>& entry, AgentId key) { return entry.first < key; });
    }
    // The game asks after its agents in id order, each more than once: the last one found or
    // the one after it is nearly always the one asked for.
    const Agent* Find(AgentId id) const {
        for (const std::size_t near : {lastFound, lastFound + 1}) {
            if (near < agents.size() && agents[near].first == id) {
                lastFound = near;
                return &agents[near].second;
            }
        }
        const auto it = Slot(id);
        if (it == agents.end() || it->first != id) {
            return nullptr;
        }
        lastFound = static_cast<std::size_t>(it - agents.begin());
        return &it->second;
    }
    Agent* Find(AgentId id) { return const_cast<Agent*>(std::as_const(*this).Find(id)); }
    const dtCrowdAgent* Detour(const Agent& agent) const {
        return agent.slot >= 0 ? crowd->getAgent(agent.slot) : nullptr;
    }
    glm::vec3 PositionOf(const Agent& agent) const {
        const dtCrowdAgent* d = Detour(agent);
        return d != nullptr ? ToVec(d->npos) : agent.position;
    }
    static float StopDistance(const Agent& agent) {
        return std::max(agent.params.stoppingDistance, kArrivalEpsilon);
    }

    void Rebuild() {
        for (auto& [id, agent] : agents) {
            agent.position = PositionOf(agent);
            agent.slot = -1;
        }
        crowd.reset();
        if (!mesh) {
            return;
        }
        float radius = kMinCrowdRadius;
        for (const auto& [id, agent] : agents) {
            radius = std::max(radius, agent.params.radius);
        }
        crowd.reset(dtAllocCrowd());
        if (!crowd || !crowd->init(maxAgents, radius, mesh->EditableMesh())) {
            crowd.reset();
            return;
        }
        crowdRadius = radius;
        SetAvoidanceLevels(crowd.get());
        for (auto& [id, agent] : agents) {
            Place(&agent);
        }
    }

    void Place(Agent* agent) {
        agent->resting = false;
        if (!crowd) {
            return;
        }
        glm::vec3 onMesh;
        if (mesh->NearestAnywhere(agent->position, &onMesh) == 0) {
            return;
        }
        agent->position = onMesh;
        agent->separating = true;
        agent->avoiding = agent->hasTarget;
        agent->pushingThrough = false;
        const dtCrowdAgentParams params = ToDetour(agent->params, true, agent->avoiding, false);
        agent->slot = crowd->addAgent(&onMesh.x, &params);
        if (agent->slot >= 0 && agent->hasTarget) {
            Aim(agent);
        }
    }

    // Sends the agent to its destination, or stops it at once if it is already close enough.
    void Aim(Agent* agent) {
        agent->targetRef = mesh->NearestAnywhere(agent->destination, &agent->target);
        if (agent->targetRef == 0) {
            return;
        }
        const glm::vec3 position = PositionOf(*agent);
        if (glm::distance(position, agent->target) <= StopDistance(*agent) &&
            NavMeshData::Length(Search(*agent)) <= StopDistance(*agent)) {
            Stop(agent);
            return;
        }
        Walk(agent);
    }

    void Walk(Agent* agent) {
        agent->resting = false;
        agent->stopped = false;
        agent->stallPoint = PositionOf(*agent);
        agent->stalled = 0;
        SetSteering(agent, agent->separating, true, false);
        crowd->requestMoveTarget(agent->slot, agent->targetRef, &agent->target.x);
    }

    void Stop(Agent* agent) {
        agent->resting = false;
        agent->stopped = true;
        crowd->resetMoveTarget(agent->slot);
        dtCrowdAgent* d = crowd->getEditableAgent(agent->slot);
        dtVset(d->vel, 0, 0, 0);
        dtVset(d->dvel, 0, 0, 0);
        dtVset(d->nvel, 0, 0, 0);
        d->ncorners = 0;
        SetSteering(agent, false, false, false);
    }

    void SetSteering(Agent* agent, bool separate, bool avoid, bool pushThrough) {
        if (agent->separating == separate && agent->avoiding == avoid &&
            agent->pushingThrough == pushThrough) {
            return;
        }
        agent->resting = false;
        agent->separating = separate;
        agent->avoiding = avoid;
        agent->pushingThrough = pushThrough;
        const dtCrowdAgentParams params = ToDetour(agent->params, separate, avoid, pushThrough);
        crowd->updateAgentParameters(agent->slot, &params);
    }

    // A walker that has got nowhere for a while pushes through the agents round it until it
    // arrives or is sent elsewhere.
    void CheckStall(Agent* agent, float dt) {
        if (!agent->hasTarget || agent->stopped || agent->pushingThrough) {
            return;
        }
        if (glm::distance(agent->position, agent->stallPoint) > kStallReach) {
            agent->stallPoint = agent->position;
            agent->stalled = 0;
            return;
        }
        agent->stalled += dt;
        if (agent->stalled >= kStallSeconds) {
            SetSteering(agent, false, false, true);
        }
    }

    // Separation spreads walkers out on the way; standing agents (no target, stopped, or about
    // to arrive) only keep from overlapping.
    void UpdateSeparation(Agent* agent) {
        const dtCrowdAgent* d = Detour(*agent);
        const bool moving = agent->hasTarget && !agent->stopped;
        bool walking = moving;
        if (walking && d->ncorners > 0 &&
            (d->cornerFlags[d->ncorners - 1] & DT_STRAIGHTPATH_END) != 0) {
            walking = SteeringDistance(*d) >=
                      kSettleRadii * agent->params.radius + agent->params.stoppingDistance;
        }
        if (agent->pushingThrough && moving) {
            return;
        }
        SetSteering(agent, walking, moving || MakesWay(*d), false);
    }

    // A standing agent steps aside only for a neighbour that moves or presses on it; among
    // agents that all stand, its avoidance would sample its way to standing still.
    bool MakesWay(const dtCrowdAgent& d) const {
        for (int i = 0; i < d.nneis; ++i) {
            const dtCrowdAgent* other = crowd->getAgent(d.neis[i].idx);
            const float reach = d.params.radius + other->params.radius;
            if (other->targetState != DT_CROWDAGENT_TARGET_NONE || dtVlenSqr(other->vel) > 0 ||
                d.neis[i].dist < reach * reach) {
                return true;
            }
        }
        return false;
    }

    // The path the agent follows now: its corridor once its path is found, otherwise a fresh
    // search from where it stands.
    std::vector<glm::vec3> Path(const Agent& agent) const {
        if (!agent.hasTarget) {
            return {};
        }
        const dtCrowdAgent* d = Detour(agent);
        if (d != nullptr && !agent.stopped && d->targetState == DT_CROWDAGENT_TARGET_VALID) {
            std::vector<glm::vec3> corners;
            mesh->Corners(ToVec(d->npos), ToVec(d->corridor.getTarget()), d->corridor.getPath(),
                          d->corridor.getPathCount(), &corners);
            return corners;
        }
        return Search(agent);
    }

    std::vector<glm::vec3> Search(const Agent& agent) const {
        const glm::vec3 position = PositionOf(agent);
        const dtCrowdAgent* d = Detour(agent);
        if (d == nullptr) {
            return {position, agent.destination};
        }
        const dtPolyRef from = d->corridor.getFirstPoly();
        if (from == 0 || agent.targetRef == 0) {
            return {position, agent.target};
        }
        std::vector<glm::vec3> corners;
        mesh->Route(position, from, agent.target, agent.targetRef, &corners);
        return corners;
    }

    float PathLength(const Agent& agent) const { return NavMeshData::Length(Path(agent)); }

    // Standing agents in a line cost the crowd's update most of its time while changing
    // nothing. An agent resting since its last update is left out of this one, unless an agent
    // that takes part comes within either one's neighbour range: then it might be pushed, make
    // way or be seen, and it takes part too. Leaving it out then changes nothing at all.
    void LeaveOutResting(float dt) {
        constexpr float kMargin = 0.25f;
        resting.clear();
        takingPart.clear();
        for (auto& [id, agent] : agents) {
            agent.skipped = false;
            const dtCrowdAgent* d = Detour(agent);
            if (d == nullptr) {
                continue;
            }
            const Reach reach{&agent, glm::vec2(d->npos[0], d->npos[2]),
                              d->params.collisionQueryRange + kMargin};
            (agent.resting ? resting : takingPart).push_back(reach);
        }
        // Taking part spreads: whoever a taking-part agent may reach takes part as well.
        std::size_t checkedUpTo = 0;
        while (!resting.empty() && checkedUpTo < takingPart.size()) {
            const std::size_t end = takingPart.size();
            for (std::size_t i = 0; i < resting.size();) {
                bool reached = false;
                for (std::size_t j = checkedUpTo; j < end && !reached; ++j) {
                    const float range = std::max(resting[i].range, takingPart[j].range);
                    const glm::vec2 apart = resting[i].at - takingPart[j].at;
                    reached = glm::dot(apart, apart) <= range * range;
                }
                if (reached) {
                    takingPart.push_back(resting[i]);
                    resting[i] = resting.back();
                    resting.pop_back();
                } else {
                    ++i;
                }
            }
            checkedUpTo = end;
        }
        for (const Reach& left : resting) {
            left.agent->skipped = true;
            dtCrowdAgent* d = crowd->getEditableAgent(left.agent->slot);
            d->active = false;
            // The one clock Detour runs for every walking agent, target or not.
            if (d->state == DT_CROWDAGENT_STATE_WALKING) {
                d->targetReplanTime += dt;
            }
        }
    }

    void TakeBackLeftOut() {
        for (auto& [id, agent] : agents) {
            if (agent.skipped) {
                crowd->getEditableAgent(agent.slot)->active = true;
            }
        }
    }

    // Whether ResetPath would leave the agent as it is: a line's standing customers are told
    // to stop every frame, and that must not count as a change.
    bool AlreadyReset(const Agent& agent) const {
        const dtCrowdAgent* d = Detour(agent);
        if (d == nullptr || agent.hasTarget || agent.stopped || agent.targetRef != 0 ||
            agent.separating || agent.avoiding || agent.pushingThrough) {
            return false;
        }
        const auto zero = [](const float* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; };
        return d->targetState == DT_CROWDAGENT_TARGET_NONE && d->targetRef == 0 &&
               d->targetPathqRef == DT_PATHQ_INVALID && !d->targetReplan && d->ncorners == 0 &&
               zero(d->targetPos) && zero(d->vel) && zero(d->dvel) && zero(d->nvel);
    }

    // Whether the update just run left the agent exactly where and as it stood.
    bool StoodStill(const Agent& agent, const glm::vec3& before) const {
        const dtCrowdAgent* d = Detour(agent);
        const auto zero = [](const float* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; };
        return agent.stopped || !agent.hasTarget
                   ? d->targetState == DT_CROWDAGENT_TARGET_NONE && zero(d->vel) && zero(d->nvel) &&
                         zero(d->dvel) && ToVec(d->npos) == before
                   : false;
    }

    // Along the corners Detour steered by this update: cheap, and only once it is short is the
    // exact path worth a search.
    static float SteeringDistance(const dtCrowdAgent& d) {
        float length = 0;
        glm::vec3 from = ToVec(d.npos);
        for (int i = 0; i < d.ncorners; ++i) {
            const glm::vec3 corner = ToVec(&d.cornerVerts[i * 3]);
            length += glm::distance(from, corner);
            from = corner;
        }
        return length;
    }

    void CheckArrival(Agent* agent) {
        const dtCrowdAgent* d = Detour(*agent);
        const float stop = StopDistance(*agent);
        if (agent->stopped) {
            // The straight distance never exceeds the path length it stopped on, so only a push
            // brings it past the stopping distance again.
            if (glm::distance(ToVec(d->npos), agent->target) > stop) {
                Walk(agent);
            }
            return;
        }
        if (d->targetState != DT_CROWDAGENT_TARGET_VALID) {
            return;
        }
        if (SteeringDistance(*d) > stop) {
            return;
        }
        if (PathLength(*agent) <= stop) {
            Stop(agent);
        }
    }
};

NavCrowd::NavCrowd(int maxAgents) : state(std::make_unique<State>()) {
    state->maxAgents = std::clamp(maxAgents, 1, kMaxAgentsLimit);
}

NavCrowd::~NavCrowd() = default;

void NavCrowd::Attach(const NavMesh& mesh) {
    state->mesh = mesh.data;
    state->Rebuild();
}

AgentId NavCrowd::AddAgent(glm::vec3 position, const AgentParams& params) {
    if (!Finite(position) || static_cast<int>(state->agents.size()) >= state->maxAgents) {
        return -1;
    }
    const AgentId id = state->nextId++;
    State::Agent& agent = state->agents.emplace_back(id, State::Agent()).second;
    agent.params = Sanitized(params);
    agent.position = position;
    if (state->crowd && agent.params.radius > state->crowdRadius) {
        state->Rebuild();
    } else {
        state->Place(&agent);
    }
    return id;
}

void NavCrowd::RemoveAgent(AgentId id) {
    const State::Agent* agent = state->Find(id);
    if (agent == nullptr) {
        return;
    }
    if (agent->slot >= 0) {
        state->crowd->removeAgent(agent->slot);
    }
    state->agents.erase(state->Slot(id));
    // A neighbour gone is a change for whoever stood by it.
    for (auto& [other, left] : state->agents) {
        left.resting = false;
    }
}

void NavCrowd::SetDestination(AgentId id, glm::vec3 destination) {
    State::Agent* agent = state->Find(id);
    if (agent == nullptr || !Finite(destination)) {
        return;
    }
    const bool wasAiming = agent->hasTarget && agent->slot >= 0;
    agent->destination = destination;
    agent->hasTarget = true;
    if (agent->slot < 0) {
        agent->stopped = false;
        return;
    }
    glm::vec3 target;
    if (wasAiming && state->mesh->NearestAnywhere(destination, &target) != 0 &&
        glm::distance(target, agent->target) <= kSameTarget) {
        return;
    }
    state->Aim(agent);
}

void NavCrowd::ResetPath(AgentId id) {
    State::Agent* agent = state->Find(id);
    if (agent == nullptr || state->AlreadyReset(*agent)) {
        return;
    }
    agent->hasTarget = false;
    agent->targetRef = 0;
    if (agent->slot >= 0) {
        state->Stop(agent);
    }
    agent->stopped = false;
}

void NavCrowd::SetParams(AgentId id, const AgentParams& params) {
    State::Agent* agent = state->Find(id);
    if (agent == nullptr) {
        return;
    }
    agent->params = Sanitized(params);
    agent->resting = false;
    if (agent->slot < 0) {
        return;
    }
    if (agent->params.radius > state->crowdRadius) {
        state->Rebuild();
        return;
    }
    const dtCrowdAgentParams detour =
        ToDetour(agent->params, agent->separating, agent->avoiding, agent->pushingThrough);
    state->crowd->updateAgentParameters(agent->slot, &detour);
}

void NavCrowd::Warp(AgentId id, glm::vec3 position) {
    State::Agent* agent = state->Find(id);
    if (agent == nullptr || !Finite(position)) {
        return;
    }
    agent->position = position;
    if (agent->slot < 0) {
        return;
    }
    // Detour has no teleport: the agent leaves the crowd and joins again where it lands.
    state->crowd->removeAgent(agent->slot);
    agent->slot = -1;
    state->Place(agent);
}

glm::vec3 NavCrowd::Position(AgentId id) const {
    const State::Agent* agent = state->Find(id);
    return agent != nullptr ? state->PositionOf(*agent) : glm::vec3(0);
}

glm::vec3 NavCrowd::Velocity(AgentId id) const {
    const State::Agent* agent = state->Find(id);
    if (agent == nullptr || agent->stopped) {
        return glm::vec3(0);
    }
    const dtCrowdAgent* d = state->Detour(*agent);
    return d != nullptr ? ToVec(d->vel) : glm::vec3(0);
}

float NavCrowd::RemainingDistance(AgentId id) const {
    const State::Agent* agent = state->Find(id);
    return agent != nullptr ? state->PathLength(*agent) : 0;
}

bool NavCrowd::HasPath(AgentId id) const {
    const State::Agent* agent = state->Find(id);
    return agent != nullptr && agent->hasTarget;
}

std::vector<glm::vec3> NavCrowd::PathCorners(AgentId id) const {
    const State::Agent* agent = state->Find(id);
    return agent != nullptr ? state->Path(*agent) : std::vector<glm::vec3>();
}

int NavCrowd::AgentCount() const {
    return static_cast<int>(state->agents.size());
}

int NavCrowd::MaxAgents() const {
    return state->maxAgents;
}

void NavCrowd::SetMaxAgents(int maxAgents) {
    const int limit = std::clamp(std::max(maxAgents, AgentCount()), 1, kMaxAgentsLimit);
    if (limit == state->maxAgents) {
        return;
    }
    state->maxAgents = limit;
    if (state->crowd) {
        state->Rebuild();  // Detour sizes its crowd once
    }
}

void NavCrowd::Update(float dt) {
    if (!state->crowd || !std::isfinite(dt) || dt <= 0) {
        return;
    }
    state->LeaveOutResting(dt);
    state->crowd->update(dt, nullptr);
    state->TakeBackLeftOut();
    for (auto& [id, agent] : state->agents) {
        if (agent.slot < 0) {
            continue;
        }
        const glm::vec3 before = agent.position;
        agent.position = state->PositionOf(agent);
        const bool still = agent.skipped || state->StoodStill(agent, before);
        agent.resting = true;  // whatever the steps below change clears it
        if (agent.hasTarget && agent.targetRef != 0) {
            state->CheckArrival(&agent);
        }
        state->CheckStall(&agent, dt);
        state->UpdateSeparation(&agent);
        agent.resting = agent.resting && still;
    }
}

}  // namespace host
