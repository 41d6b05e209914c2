#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "host/app/engine_module.h"
#include "host/navigation/nav_mesh_cache.h"
#include "host/scene/node_ref.h"

namespace host {

class Engine;
class NavAgent;
class NavMesh;
class NavCrowd;

// Ties the walkable mesh and the crowd to the scene. The mesh is built from every
// NavSurface and every carving static collider, active or not, when first needed and on
// request; agents move their nodes after the frame's updates.
class NavigationModule : public EngineModule {
public:
    explicit NavigationModule(Engine& engine);
    ~NavigationModule() override;

    // Builds the walkable mesh now; returns false (with the reason on stderr) if it fails.
    bool Rebuild();
    // Makes the next Rebuild build the mesh even if nothing it is built from has changed.
    void ForgetBuiltInputs() { builtInputs = 0; }
    // A built mesh is kept in the data folder's "cache" and loaded by the next start whose
    // level builds from the same inputs; off, every start builds its own.
    void SetUseCache(bool value) { useCache = value; }
    // The meshes the game ships in its assets' "navigation" folder spare a player's very first
    // start the build; one whose inputs differ from the level's is never found. Off, only the
    // data folder's cache counts.
    void SetUseBaked(bool value) { useBaked = value; }
    static std::filesystem::path BakedFolder(const std::filesystem::path& assets) {
        return assets / "navigation";
    }
    // Whether the current scene has asked for its mesh since it loaded, and got one.
    bool SceneMeshBuilt() const { return !dirty && builtInputs != 0; }
    // Writes that mesh into `folder`, named after its inputs as the cache names its files;
    // nothing when there is none or the folder cannot be written.
    std::optional<std::filesystem::path> Bake(const std::filesystem::path& folder) const;
    bool IsBuilt() const;
    // Corners of a straight path over the walkable mesh; false when there is none.
    bool FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>* corners) const;
    const NavMesh& Mesh() const { return *mesh; }
    NavCrowd& Crowd() { return *crowd; }
    double LastBuildMilliseconds() const { return lastBuildMs; }
    // Meshes actually built; a rebuild from unchanged inputs reuses the mesh it has.
    int BuildCount() const { return buildCount; }
    // Changes whenever another mesh takes over, so what is laid out over it is laid again.
    int MeshVersion() const { return meshVersion; }
    // The walkable polygons as a triangle list, for the developer overlay.
    std::vector<glm::vec3> DebugTriangles() const;

    // The crowd's agent limit and where it was set, for the warning when it is reached.
    void SetAgentLimit(int maxAgents, std::string setting);

    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);

    void AfterUpdates(float dt) override;
    void SceneUnloading() override;

private:
    void EnsureBuilt();
    NavMeshCache Cache() const;
    bool LoadCached(std::uint64_t inputs);
    void SaveCached(std::uint64_t inputs) const;

    Engine& engine;
    std::unique_ptr<NavMesh> mesh;
    std::unique_ptr<NavCrowd> crowd;
    bool dirty = true;
    bool useCache = true;
    bool useBaked = true;
    std::uint64_t builtInputs = 0;  // hash of what the current mesh was built from
    std::string limitSetting = "the default maxAgents";
    bool warnedFull = false;
    double lastBuildMs = 0;
    int buildCount = 0;
    int meshVersion = 0;
    struct AgentEntry {
        ComponentRef<NavAgent> agent;
        glm::vec3 lastPosition{0};
    };
    std::map<int, AgentEntry> agents;
};

}  // namespace host
