#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/scene/node.h"

namespace host {

class Engine;

// The live tree of nodes and the lists that drive component hooks. One scene object lives for
// the whole engine; loading a scene replaces its content (nodes marked persistent stay).
class Scene {
public:
    explicit Scene(Engine& engine);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& GetEngine() const { return *engine; }

    // A new empty node, attached at once (under parent, or as a root).
    Node& CreateNode(std::string name, Node* parent = nullptr);
    // A node built off-scene (by the loader) together with its subtree; attaching runs the
    // creation hooks of the whole subtree in start order.
    std::shared_ptr<Node> MakeDetached(std::string name);
    Node& Attach(std::shared_ptr<Node> root, Node* parent);
    // Attaches several roots as one batch: creation hooks of all of them run in start order.
    void AttachRoots(const std::vector<std::shared_ptr<Node>>& newRoots);

    const std::vector<std::shared_ptr<Node>>& Roots() const { return roots; }
    void Destroy(Node& node, float delay = 0);
    // Keeps a root node (and its subtree) when the next scene is loaded.
    void MarkPersistent(Node& node);
    // Tears down every node that is not persistent, running disable and destroy hooks.
    void Clear();
    // Clear for destructors (the engine's, and the scene's own with the persistent nodes too):
    // it never throws. A disable or destroy hook that throws is reported on stderr and the
    // teardown goes on with the next one, so one broken component neither ends the program
    // nor keeps the others in the registries their hooks leave.
    void ClearNoThrow() noexcept;

    // First node in scene order whose path ends with the given "/"-joined names.
    Node* FindByPath(const std::string& path, bool includeInactive = true) const;
    Node* FindWithTag(const std::string& tag) const;
    std::vector<Node*> FindNodesWithTag(const std::string& tag) const;
    void ForEachNode(const std::function<void(Node&)>& visit, bool includeInactive = true) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;

    // Hook dispatch, driven by the engine's frame.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroys();
    std::size_t LiveComponentCount() const { return liveCount; }
    // Grows whenever any node's transform changes: whoever saw the same number last time may
    // skip looking at each node it follows.
    std::uint64_t TransformEpoch() const { return transformEpoch; }
    void TransformChanged() { ++transformEpoch; }

    // Called by nodes when their activity or components change.
    void SyncLiveness(Node& subtree);
    void SyncLiveness(const std::vector<Component*>& components);
    void ComponentAdded(Node& node, Component& component);

    // Notified when a component stops being live or is destroyed (routines, tweens, physics).
    using ComponentListener = std::function<void(Component&)>;
    void SetDisableListener(ComponentListener listener) { onDisable = std::move(listener); }

private:
    friend class Node;
    // The live components that implement one hook, in start order. Joining or leaving during
    // the pass over it takes effect when the pass ends, so a pass never copies the list.
    struct HookList {
        explicit HookList(std::uint8_t hook) : hook(hook) {}
        std::uint8_t hook;
        std::vector<Component*> items;
        std::vector<Component*> joining;
        bool running = false;
        bool leaving = false;  // some item stopped being live during the pass
    };
    static bool ShouldBeLive(const Component& component);
    static void Join(HookList& list, Component& component);
    static void Leave(HookList& list, Component& component);
    static void Run(HookList& list, void (Component::*hook)());
    static void Settle(HookList& list);
    void Collect(Node& node, std::vector<Component*>& out) const;
    void AddBehaviour(Component& component);
    void RemoveBehaviour(Component& component);
    void DestroyNow(Node& node);
    void MarkDestroyed(Node& node);
    void SetAttached(Node& node, bool value);
    template <class Step>
    void TeardownStep(Component& component, const char* what, Step&& step);
    void NotifyDisabled(Component& component);

    Engine* engine;
    std::vector<std::shared_ptr<Node>> roots;
    std::size_t liveCount = 0;
    std::uint64_t transformEpoch = 0;
    HookList fixedUpdates{Component::kFixedHook};
    HookList updates{Component::kUpdateHook};
    HookList lateUpdates{Component::kLateHook};
    std::vector<Component*> pendingStarts;
    std::vector<std::shared_ptr<Node>> pendingDestroys;
    std::vector<Node*> persistent;
    ComponentListener onDisable;
    bool tearingDown = false;  // inside ClearNoThrow: teardown hooks are guarded one by one
    // Counted per scene, not per process, so a second engine numbers its nodes as the first
    // did (the frame builder seeds effects from the id).
    std::uint64_t nextInstanceId = 1;
    std::uint64_t nextSequence = 1;
};

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    ForEachNode(
        [&](Node& node) {
            for (const auto& component : node.Components()) {
                auto* typed = dynamic_cast<T*>(component.get());
                if (typed != nullptr && (includeInactive || component->IsActiveAndEnabled())) {
                    out.push_back(typed);
                }
            }
        },
        includeInactive);
    return out;
}

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
    auto all = FindComponents<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace host
