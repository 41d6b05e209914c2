/*
 * Builds the walkable mesh from the scene and keeps the nodes of walkers in step with the crowd.
 * Rebuild gathers surfaces and boxes, hashes them, and takes the first that fits: the mesh in use,
 * a baked or cached file, or a fresh build; then it attaches the mesh to the crowd. The dirty flag
 * delays this until the first agent joins or EnsureBuilt is called. After that AfterUpdates
 * carries positions both ways on each frame: nodes moved by game code into the crowd, then the
 * crowd's results back to the nodes.
 */
#include "host/navigation_scene/navigation_module.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "host/app/engine.h"
#include "host/navigation/nav_crowd.h"
#include "host/navigation/nav_mesh.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/navigation_scene/walkable_surface.h"
#include "host/physics_scene/collider.h"
#include "host/physics_scene/physics_module.h"
#include "host/physics_scene/rigidbody.h"

namespace host {
namespace {

// Makes a flat rectangle in the node's own x-z plane, centred on the node. A size of (4, 2) under
// scale (2, 1, 3) gives half sides of 4 and 3. The scale is taken without its sign because a
// single mirrored axis would turn the triangles over; as wound, they face the node's +y.
NavGeometry Quad(const Node& node, glm::vec2 size) {
    const glm::vec3 scale = glm::abs(node.LossyScale());
    const glm::vec2 half = size * glm::vec2(scale.x, scale.z) * 0.5f;
    NavGeometry quad;
    for (const glm::vec2 corner : {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y),
                                   glm::vec2(half.x, half.y), glm::vec2(-half.x, half.y)}) {
        const glm::vec3 local = glm::vec3(corner.x, 0, corner.y);
        quad.vertices.push_back(node.Position() + node.Rotation() * local);
    }
    quad.indices = {0, 2, 1, 0, 3, 2};
    return quad;
}

// FNV-1a over the bytes of everything the mesh is built from: equal inputs, equal mesh.
class InputHash {
public:
    // Takes the bytes as they lie in memory, so a pointer or padding inside T would become part of
    // the hash.
    template <class T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    }
    template <class T>
    void AddAll(const std::vector<T>& values) {
        AddCount(values.size());
        for (const T& value : values) {
            Add(value);
        }
    }
    // Counts as 64 bits, so that the word size is no input: the 32-bit page build looks for the
    // file the desktop baked.
    void AddCount(std::size_t count) { Add(static_cast<std::uint64_t>(count)); }
    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 14695981039346656037ull;
};

// Each list is preceded by its length, so the same values split differently between lists give
// different input bytes. Order counts as well: the same surfaces found in another order make
// another hash.
std::uint64_t HashOf(const std::vector<NavGeometry>& surfaces,
                     const std::vector<NavObstacle>& obstacles, const NavBuildSettings& settings) {
    InputHash hash;
    hash.Add(settings);
    hash.AddCount(surfaces.size());
    for (const NavGeometry& surface : surfaces) {
        hash.AddAll(surface.vertices);
        hash.AddAll(surface.indices);
    }
    hash.AddAll(obstacles);
    return hash.Value();
}

// NavAgent::ApplySettings copies the same fields; a new crowd parameter has to be added in both
// places.
AgentParams ParamsOf(const NavAgent& agent) {
    AgentParams params;
    params.radius = agent.radius;
    params.speed = agent.speed;
    params.acceleration = agent.acceleration;
    params.stoppingDistance = agent.stoppingDistance;
    params.avoidanceQuality = static_cast<int>(agent.obstacleAvoidanceType);
    return params;
}

}  // namespace

NavigationModule::NavigationModule(Engine& engine)
    : engine(engine), mesh(std::make_unique<NavMesh>()), crowd(std::make_unique<NavCrowd>()) {}

bool NavigationModule::IsBuilt() const {
    return mesh->IsBuilt();
}

bool NavigationModule::FindPath(glm::vec3 from, glm::vec3 to,
                                std::vector<glm::vec3>* corners) const {
    return mesh->IsBuilt() && mesh->FindPath(from, to, corners);
}

// Defined here because unique_ptr needs the complete NavMesh and NavCrowd types to delete them.
NavigationModule::~NavigationModule() = default;

bool NavigationModule::Rebuild() {
    const auto started = std::chrono::steady_clock::now();
    std::vector<NavGeometry> surfaces;
    for (WalkableSurface* surface : engine.GetScene().FindComponents<WalkableSurface>(true)) {
        surfaces.push_back(Quad(surface->GetNode(), surface->size));
    }
    std::vector<NavObstacle> obstacles;
    for (BoxCollider* box : engine.GetScene().FindComponents<BoxCollider>(true)) {
        // Triggers and boxes belonging to a Rigidbody leave the floor whole, as do disabled boxes
        // and those with navCarve off.
        if (box->isTrigger || !box->navCarve || !box->Enabled() ||
            box->GetNode().GetComponentInParent<Rigidbody>() != nullptr) {
            continue;
        }
        const Node& node = box->GetNode();
        NavObstacle obstacle;
        obstacle.center = node.TransformPoint(box->center);
        // Half extents must be positive, hence the scale without its sign: size (2, 1, 4) under
        // scale (1, -2, 0.5) gives (1, 1, 1).
        obstacle.halfExtents = box->size * glm::abs(node.LossyScale()) * 0.5f;
        obstacle.yaw = PhysicsModule::YawOf(node);
        obstacles.push_back(obstacle);
    }
    // Cleared before the outcome is known, so a failed build is not tried again for each agent
    // that joins.
    dirty = false;
    std::string error;
    // Cells of 15 cm resolve every passage of the workshop and build in half the time of
    // finer ones; the build runs while the game starts.
    NavBuildSettings settings;
    settings.cellSize = 0.15f;
    // The game asks again on every unlock and at start; most of those change nothing carved.
    const std::uint64_t inputs = HashOf(surfaces, obstacles, settings);
    // The cheapest case first: the mesh in use already stems from these inputs, so neither disk
    // nor builder is needed.
    const bool reuse = mesh->IsBuilt() && builtInputs == inputs;
    bool built = reuse || LoadCached(inputs);
    if (!built) {
        buildCount += 1;
        built = mesh->Build(surfaces, obstacles, settings, &error);
        if (built) {
            // Only a fresh build is written; a mesh loaded from the baked folder is not copied
            // into the cache.
            SaveCached(inputs);
        }
    }
    // Zero after a failure, so that an older mesh still in place is not taken for the result of
    // these inputs.
    builtInputs = built ? inputs : 0;
    // Covers gathering, hashing and file access as well as the build, so a reused mesh gets a time
    // too.
    lastBuildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    if (!built) {
        // A scene without walkable surfaces gets no message; it just has no new mesh.
        if (!surfaces.empty()) {
            std::fprintf(stderr, "lapidary: the walkable mesh could not be built: %s\n",
                         error.c_str());
        }
        return false;
    }
    // The version moves only when the mesh was replaced; a reused one keeps its number.
    if (!reuse) {
        meshVersion += 1;
    }
    crowd->Attach(*mesh);  // as after a fresh build, so walkers behave the same either way
    return true;
}

NavMeshCache NavigationModule::Cache() const {
    return NavMeshCache(engine.Options().dataDir / "cache");
}

// Tries the baked folder, then the cache, each only if switched on. A file the navigation library
// refuses counts as a miss, so the search goes on to the next store and at last to a build.
bool NavigationModule::LoadCached(std::uint64_t inputs) {
    const auto loadFrom = [&](const NavMeshCache& store) {
        const std::optional<NavMeshCache::Entry> entry = store.Load(inputs);
        return entry && mesh->Load(*entry);
    };
    const std::filesystem::path& assets = engine.Options().assetsDir;
    if (useBaked && !assets.empty() && loadFrom(NavMeshCache(BakedFolder(assets)))) {
        return true;
    }
    return useCache && loadFrom(Cache());
}

// Saves under the hash the mesh was built from, which is the name LoadCached looks for when the
// same scene is loaded with that folder.
std::optional<std::filesystem::path> NavigationModule::Bake(
    const std::filesystem::path& folder) const {
    if (!SceneMeshBuilt()) {
        return std::nullopt;
    }
    const std::optional<NavMeshCache::Entry> entry = mesh->Saved();
    const NavMeshCache baked(folder);
    if (!entry || !baked.Save(builtInputs, *entry)) {
        return std::nullopt;
    }
    return baked.FileFor(builtInputs);
}

void NavigationModule::SaveCached(std::uint64_t inputs) const {
    if (!useCache) {
        return;
    }
    if (const std::optional<NavMeshCache::Entry> entry = mesh->Saved()) {
        Cache().Save(inputs, *entry);  // a start that cannot keep it only builds again
    }
}

// The result of Rebuild is dropped, so callers check for a mesh themselves.
void NavigationModule::EnsureBuilt() {
    if (dirty) {
        Rebuild();
    }
}

void NavigationModule::AddAgent(NavAgent& agent) {
    EnsureBuilt();
    // An agent that already has an id is left alone, so adding it twice does not put two walkers
    // in the crowd.
    if (!mesh->IsBuilt() || agent.agentId >= 0) {
        return;
    }
    const glm::vec3 position = agent.GetNode().Position();
    agent.agentId = crowd->AddAgent(position, ParamsOf(agent));
    if (agent.agentId < 0) {
        // Only a full crowd is reported, and once; any other refusal leaves the agent at -1
        // without a message.
        if (crowd->AgentCount() >= crowd->MaxAgents() && !warnedFull) {
            warnedFull = true;
            std::fprintf(stderr,
                         "lapidary: the crowd is full at %d agents (%s); '%s' and any more "
                         "walkers stand still\n",
                         crowd->MaxAgents(), limitSetting.c_str(), agent.GetNode().Path().c_str());
        }
        return;
    }
    // The crowd may place the walker beside where its node stood. The node follows, and the same
    // point is kept as lastPosition so the next update does not mistake the shift for a move by
    // game code.
    const glm::vec3 placed = crowd->Position(agent.agentId);
    agent.GetNode().SetPosition(placed);
    agents[agent.agentId] = {ComponentRef<NavAgent>(&agent), placed};
    if (agent.hasDestination) {
        crowd->SetDestination(agent.agentId, agent.destination);
    }
}

// The text is kept only for the warning in AddAgent. A new limit may fill up in its turn, so the
// warning is armed again.
void NavigationModule::SetAgentLimit(int maxAgents, std::string setting) {
    crowd->SetMaxAgents(maxAgents);
    limitSetting = std::move(setting);
    warnedFull = false;
}

// With the id back at -1, a second call returns at once and the agent can be added again later.
void NavigationModule::RemoveAgent(NavAgent& agent) {
    if (agent.agentId < 0) {
        return;
    }
    crowd->RemoveAgent(agent.agentId);
    agents.erase(agent.agentId);
    agent.agentId = -1;
}

void NavigationModule::AfterUpdates(float dt) {
    if (agents.empty()) {
        return;
    }
    // A node moved by game code since the last update carries its agent along.
    for (auto& [id, entry] : agents) {
        // The reference yields null once the component is gone; such entries are passed over here
        // and below.
        NavAgent* agent = entry.agent.Get();
        if (agent != nullptr &&
            glm::distance(agent->GetNode().Position(), entry.lastPosition) > 1e-4f) {
            crowd->Warp(id, agent->GetNode().Position());
        }
    }
    // Moves made by game code must be in the crowd before this step, or the positions written back
    // below would undo them.
    crowd->Update(dt);
    for (auto& [id, entry] : agents) {
        NavAgent* agent = entry.agent.Get();
        if (agent == nullptr) {
            continue;
        }
        Node& node = agent->GetNode();
        const glm::vec3 position = crowd->Position(id);
        node.SetPosition(position);
        // Read back from the node rather than copied from position, so rounding in the node's
        // transform is not seen as a move next time.
        entry.lastPosition = node.Position();
        const glm::vec3 velocity = crowd->Velocity(id);
        // The limit is 0.05 squared: at lower speeds the direction is too uncertain, and the
        // walker keeps its heading.
        if (velocity.x * velocity.x + velocity.z * velocity.z > 0.0025f) {
            // Arguments are x, then z, so yaw 0 looks along +z and a velocity along +x gives a
            // quarter turn.
            const float target = std::atan2(velocity.x, velocity.z);
            const float current = PhysicsModule::YawOf(node);
            const float step = glm::radians(agent->angularSpeed) * dt;
            // Brings the difference into half a turn either way. From -170 to 170 degrees it is
            // 340, which becomes -20; at 720 degrees per second and a dt of 1/60 the step is 12,
            // so the node turns to -182.
            const float delta = std::remainder(target - current, 6.28318530718f);
            const float turned = current + std::clamp(delta, -step, step);
            // Sets the whole rotation from yaw alone, so any tilt the node had is lost.
            node.SetRotation(glm::angleAxis(turned, glm::vec3(0, 1, 0)));
        }
    }
}

// The mesh itself is kept: if the next scene hashes to the same inputs, Rebuild uses it again.
void NavigationModule::SceneUnloading() {
    dirty = true;
    warnedFull = false;
}

std::vector<glm::vec3> NavigationModule::DebugTriangles() const {
    return mesh->IsBuilt() ? mesh->DebugTriangles() : std::vector<glm::vec3>{};
}

}  // namespace host
