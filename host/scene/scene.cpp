/*
 * Keeps the node tree and decides when the hooks of its components run. Attaching a tree, adding a
 * component and destroying a node lead to SyncLiveness, which compares each component's live flag
 * with ShouldBeLive, runs the disable, creation and enable hooks that follow, and moves components
 * in and out of the three hook lists and pendingStarts. The Run functions walk those lists and
 * call only components that are live and started, so a new component takes part in a pass only
 * after RunStarts has reached it. Destroy marks and queues a node; the node leaves the tree later,
 * in FlushDestroys.
 */
#include "host/scene/scene.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace host {
namespace {

// What the exception being handled says of itself.
std::string CurrentError() {
    try {
        // A bare throw rethrows the exception being handled and ends the program when there is
        // none, so this may only be called from inside a catch block.
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

// The sequence number breaks ties between equal start orders. It is unique within a scene, so the
// order is strict and Leave can find one exact component by binary search.
bool StartsBefore(const Component* a, const Component* b) {
    return a->StartOrder() != b->StartOrder() ? a->StartOrder() < b->StartOrder()
                                              : a->Sequence() < b->Sequence();
}

// Empty parts are kept: "/a" gives "" and "a", and an empty path gives one empty part.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // For the last part slash is npos, and the huge length that results is cut by substr to
        // what remains of the text.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) {
            return parts;
        }
        start = slash + 1;
    }
}

// "a/b/c" names a node c whose parent is b, whose parent is a; a may be any node.
bool PathMatches(const Node& node, const std::vector<std::string>& parts) {
    const Node* current = &node;
    // Compares from the last name upwards, so {"b", "c"} matches a node c under b, whatever stands
    // above b. With more names than ancestors, current becomes null and the match fails.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (current == nullptr || current->Name() != *part) {
            return false;
        }
        current = current->Parent();
    }
    return true;
}

}  // namespace

Scene::Scene(Engine& engine) : engine(&engine) {}

Scene::~Scene() {
    // With no node marked persistent, Clear spares no root.
    persistent.clear();
    ClearNoThrow();
}

void Scene::ClearNoThrow() noexcept {
    tearingDown = true;
    try {
        Clear();
    } catch (...) {
        // The hooks are guarded one by one; this is the scene's own work failing (memory) or a
        // creation hook of a node that a teardown hook made.
        std::fprintf(stderr, "lapidary: the scene's teardown stopped: %s\n",
                     CurrentError().c_str());
    }
    tearingDown = false;
}

// Outside ClearNoThrow an exception passes through to the caller; the guard applies only while
// tearingDown is set.
template <class Step>
void Scene::TeardownStep(Component& component, const char* what, Step&& step) {
    if (!tearingDown) {
        step();
        return;
    }
    try {
        step();
    } catch (...) {
        std::fprintf(stderr, "lapidary: %s of %s failed: %s\n", what, component.ClassName().c_str(),
                     CurrentError().c_str());
    }
}

// The hook and the listener are separate steps, so during a guarded teardown a hook that throws
// does not keep the listener from stopping the component's routines.
void Scene::NotifyDisabled(Component& component) {
    TeardownStep(component, "the disable hook", [&] { component.OnDisable(); });
    if (onDisable) {
        TeardownStep(component, "stopping the routines", [&] { onDisable(component); });
    }
}

Node& Scene::CreateNode(std::string name, Node* parent) {
    return Attach(MakeDetached(std::move(name)), parent);
}

std::shared_ptr<Node> Scene::MakeDetached(std::string name) {
    return std::make_shared<Node>(*this, std::move(name));
}

Node& Scene::Attach(std::shared_ptr<Node> root, Node* parent) {
    // Taken before root is moved from; the list it moves into then owns the node, so the reference
    // stays valid.
    Node& node = *root;
    node.parent = parent;
    (parent != nullptr ? parent->children : roots).push_back(std::move(root));
    node.MarkTransformDirty();
    // Under a detached parent the node is only linked. Its hooks wait until an ancestor is
    // attached, when SetAttached reaches the whole subtree.
    const bool parentAttached = parent == nullptr || parent->attached;
    if (parentAttached) {
        // The attached flags have to be set before SyncLiveness, because ShouldBeLive reads them.
        SetAttached(node, true);
        node.RefreshHierarchyActive(parent == nullptr || parent->activeInHierarchy);
        SyncLiveness(node);
    }
    return node;
}

void Scene::SetAttached(Node& node, bool value) {
    node.attached = value;
    for (const auto& child : node.children) {
        SetAttached(*child, value);
    }
}

// An enabled component on a detached node is not live, which keeps a tree silent while it is being
// built.
bool Scene::ShouldBeLive(const Component& component) {
    return component.node->attached && component.IsActiveAndEnabled();
}

// A node's components come before those of its children. The pointers do not own anything, so the
// caller must keep the subtree alive while using them.
void Scene::Collect(Node& node, std::vector<Component*>& out) const {
    for (const auto& component : node.components) {
        out.push_back(component.get());
    }
    for (const auto& child : node.children) {
        Collect(*child, out);
    }
}

// A number is given even on a detached node, so components with equal start order later wake in
// the order they were added.
void Scene::ComponentAdded(Node& node, Component& component) {
    component.sequence = nextSequence++;
    if (node.attached) {
        SyncLiveness(node);
    }
}

// All roots are linked and marked before the single sync at the end, so a creation hook in the
// first root can already find the nodes of the last.
void Scene::AttachRoots(const std::vector<std::shared_ptr<Node>>& newRoots) {
    std::vector<Component*> all;
    for (const auto& root : newRoots) {
        root->parent = nullptr;
        roots.push_back(root);
        root->MarkTransformDirty();
        SetAttached(*root, true);
        root->RefreshHierarchyActive(true);
        Collect(*root, all);
    }
    SyncLiveness(all);
}

void Scene::SyncLiveness(Node& subtree) {
    std::vector<Component*> all;
    Collect(subtree, all);
    SyncLiveness(all);
}

void Scene::SyncLiveness(const std::vector<Component*>& all) {
    for (Component* component : all) {
        // The live flag is cleared before the hook runs, so a hook that leads back here does not
        // disable the component a second time.
        if (component->live && !ShouldBeLive(*component)) {
            component->live = false;
            RemoveBehaviour(*component);
            NotifyDisabled(*component);
        }
    }
    // Gathered only after the disable hooks, so that activity changes made by them are taken into
    // account.
    std::vector<Component*> waking;
    for (Component* component : all) {
        if (!component->live && ShouldBeLive(*component)) {
            waking.push_back(component);
        }
    }
    std::sort(waking.begin(), waking.end(), StartsBefore);
    // Every creation hook of the batch runs before any enable hook, so a component that looks
    // for others at creation finds them all prepared, whatever their order.
    for (Component* component : waking) {
        // Asked again because an earlier creation hook may have switched this component off. The
        // awoken flag is set before the call and not reset here, so enabling the component again
        // does not repeat Awake.
        if (!component->awoken && ShouldBeLive(*component)) {
            component->awoken = true;
            component->Awake();
        }
    }
    for (Component* component : waking) {
        // A nested sync started by one of the creation hooks may already have enabled this
        // component; the live test keeps it from being counted and enabled twice.
        if (!component->live && ShouldBeLive(*component)) {
            component->live = true;
            AddBehaviour(*component);
            component->OnEnable();
            // A component that has started before goes straight back to its updates when it is
            // enabled again.
            if (!component->started) {
                pendingStarts.push_back(component);
            }
        }
    }
}

void Scene::AddBehaviour(Component& component) {
    ++liveCount;
    Join(fixedUpdates, component);
    Join(updates, component);
    Join(lateUpdates, component);
}

void Scene::RemoveBehaviour(Component& component) {
    --liveCount;
    Leave(fixedUpdates, component);
    Leave(updates, component);
    Leave(lateUpdates, component);
    // Drops the pointer from the queue. In the middle of a RunStarts round the batch has already
    // been taken out of pendingStarts, and the live test there skips the component instead.
    pendingStarts.erase(std::remove(pendingStarts.begin(), pendingStarts.end(), &component),
                        pendingStarts.end());
}

void Scene::Join(HookList& list, Component& component) {
    if ((component.idleHooks & list.hook) != 0 || (component.listedHooks & list.hook) != 0) {
        return;  // no such hook, or still in the list it left during this pass
    }
    // Set even when the component only goes to joining, so a second Join in the same pass does not
    // queue it twice.
    component.listedHooks |= list.hook;
    if (list.running) {
        list.joining.push_back(&component);
        return;
    }
    // Inserting at the upper bound keeps the list sorted: with start orders 0, 0, 5, a newer
    // component of order 0 goes to index 2.
    list.items.insert(
        std::upper_bound(list.items.begin(), list.items.end(), &component, StartsBefore),
        &component);
}

void Scene::Leave(HookList& list, Component& component) {
    if ((component.listedHooks & list.hook) == 0) {
        return;
    }
    // Erasing now would shift the items under the index loop in Run. The listed bit stays set, so
    // a component enabled again before the pass ends simply keeps its place.
    if (list.running) {
        list.leaving = true;  // skipped as not live, dropped when the pass ends
        return;
    }
    component.listedHooks &= ~list.hook;
    const auto found =
        std::lower_bound(list.items.begin(), list.items.end(), &component, StartsBefore);
    if (found != list.items.end() && *found == &component) {
        list.items.erase(found);
        return;
    }
    // Not where its start order says (an order that changed): never leave a stale pointer.
    list.items.erase(std::remove(list.items.begin(), list.items.end(), &component),
                     list.items.end());
}

void Scene::Run(HookList& list, void (Component::*hook)()) {
    list.running = true;
    bool idle = false;
    // Joiners wait for the end of the pass, so the list keeps its size while it is walked.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list.items[i];
        // A component disabled by an earlier hook of this pass is still in the list and is skipped
        // here, as is one whose Start has not run yet.
        if (component->live && component->started) {
            (component->*hook)();
            // Read after the call, since the bit may be set while the hook runs; Settle then takes
            // the component out of the list.
            idle = idle || (component->idleHooks & list.hook) != 0;
        }
    }
    list.running = false;
    if (idle || list.leaving || !list.joining.empty()) {
        Settle(list);
    }
}

void Scene::Settle(HookList& list) {
    const std::uint8_t hook = list.hook;
    // Clears the listed bit of what it rejects, so a later Join can add the component again. It is
    // applied to joiners too, as one may have been disabled in the pass it joined.
    auto drop = [hook](Component* component) {
        if (component->live && (component->idleHooks & hook) == 0) {
            return false;
        }
        component->listedHooks &= ~hook;
        return true;
    };
    list.items.erase(std::remove_if(list.items.begin(), list.items.end(), drop), list.items.end());
    list.leaving = false;
    std::vector<Component*> joining;
    joining.swap(list.joining);
    for (Component* component : joining) {
        if (!drop(component)) {
            list.items.insert(
                std::upper_bound(list.items.begin(), list.items.end(), component, StartsBefore),
                component);
        }
    }
}

// At most 16 rounds run in one call. In a chain where each Start creates the next component, the
// seventeenth stays queued for the next call.
void Scene::RunStarts() {
    // Starts may instantiate more components; those start in the same pass.
    for (int round = 0; round < 16 && !pendingStarts.empty(); ++round) {
        std::vector<Component*> batch;
        // Swapped out so that a Start hook can queue components without disturbing the batch being
        // walked.
        batch.swap(pendingStarts);
        std::sort(batch.begin(), batch.end(), StartsBefore);
        for (Component* component : batch) {
            if (component->live && !component->started) {
                component->started = true;
                component->Start();
            }
        }
    }
}

void Scene::RunFixedUpdates() {
    Run(fixedUpdates, &Component::FixedUpdate);
}

void Scene::RunUpdates() {
    Run(updates, &Component::Update);
}

void Scene::RunLateUpdates() {
    Run(lateUpdates, &Component::LateUpdate);
}

void Scene::Destroy(Node& node, float delay) {
    (void)delay;  // delayed destroys are scheduled by the engine, which then calls this
    // MarkDestroyed covers the subtree, so a descendant of a queued node is not queued again.
    if (node.destroyed) {
        return;
    }
    MarkDestroyed(node);
    // The queue shares ownership, so the node outlives this call. Nothing here stops its
    // components; they keep their place in the hook lists until the flush.
    pendingDestroys.push_back(node.shared_from_this());
}

void Scene::MarkDestroyed(Node& node) {
    node.destroyed = true;
    for (const auto& child : node.children) {
        MarkDestroyed(*child);
    }
}

// Destroy hooks may queue further nodes, so batches are taken until none is left.
void Scene::FlushDestroys() {
    while (!pendingDestroys.empty()) {
        std::vector<std::shared_ptr<Node>> batch;
        batch.swap(pendingDestroys);
        for (const auto& node : batch) {
            DestroyNow(*node);
        }
    }
}

void Scene::DestroyNow(Node& node) {
    // The sibling list may hold the last other reference, and the node is still needed after it is
    // erased there.
    std::shared_ptr<Node> keep = node.shared_from_this();
    auto& siblings = node.parent != nullptr ? node.parent->children : roots;
    const auto found = std::find(siblings.begin(), siblings.end(), keep);
    if (found == siblings.end()) {
        return;  // already gone with an ancestor
    }
    MarkDestroyed(node);
    std::vector<Component*> all;
    Collect(node, all);
    for (Component* component : all) {
        component->destroyed = true;
    }
    // All disable hooks of the subtree run here, before the first destroy hook. The node still
    // counts as attached, so only the marks set above can make its components stop.
    SyncLiveness(node);
    for (Component* component : all) {
        // A component whose creation hook never ran gets no destroy hook either.
        if (component->awoken) {
            TeardownStep(*component, "the destroy hook", [&] { component->OnDestroy(); });
        }
    }
    SetAttached(node, false);
    // Looked up again because the hooks may have added or removed siblings, which would leave the
    // earlier iterator invalid.
    siblings.erase(std::find(siblings.begin(), siblings.end(), keep));
    // The persistent list holds plain pointers, so the entry has to go before the node is freed.
    persistent.erase(std::remove(persistent.begin(), persistent.end(), &node), persistent.end());
}

void Scene::MarkPersistent(Node& node) {
    // Clear compares only roots with the persistent list, so a nested node is first made a root of
    // its own.
    if (node.parent != nullptr) {
        node.SetParent(nullptr);
    }
    if (std::find(persistent.begin(), persistent.end(), &node) == persistent.end()) {
        persistent.push_back(&node);
    }
}

void Scene::Clear() {
    FlushDestroys();
    // DestroyNow erases from roots, so the loop walks a copy, which also keeps the nodes alive.
    const std::vector<std::shared_ptr<Node>> snapshot = roots;
    for (const auto& root : snapshot) {
        if (std::find(persistent.begin(), persistent.end(), root.get()) == persistent.end()) {
            DestroyNow(*root);
        }
    }
    // Picks up what the hooks of the destroyed roots queued in the meantime.
    FlushDestroys();
}

namespace {

// Children by reference and by index: a visit that adds a child neither invalidates the walk
// nor extends it, as with the copy this replaces.
void Walk(Node& node, const std::function<void(Node&)>& visit, bool includeInactive) {
    // An inactive node hides its whole subtree from the walk, not just itself.
    if (!includeInactive && !node.ActiveInHierarchy()) {
        return;
    }
    visit(node);
    const auto& children = node.Children();
    const std::size_t count = children.size();
    // The second test covers a visit that removes children.
    for (std::size_t i = 0; i < count && i < children.size(); ++i) {
        Walk(*children[i], visit, includeInactive);  // nodes are freed only at the frame's end
    }
}

}  // namespace

void Scene::ForEachNode(const std::function<void(Node&)>& visit, bool includeInactive) const {
    const std::size_t count = roots.size();
    for (std::size_t i = 0; i < count && i < roots.size(); ++i) {
        Walk(*roots[i], visit, includeInactive);
    }
}

Node* Scene::FindByPath(const std::string& path, bool includeInactive) const {
    const std::vector<std::string> parts = SplitPath(path);
    Node* found = nullptr;
    ForEachNode(
        [&](Node& node) {
            // The walk cannot be stopped early, so the null test is what keeps the first match.
            // Nodes waiting for the flush are still in the tree and are passed over.
            if (found == nullptr && !node.destroyed && PathMatches(node, parts)) {
                found = &node;
            }
        },
        includeInactive);
    return found;
}

Node* Scene::FindWithTag(const std::string& tag) const {
    auto all = FindNodesWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// Inactive nodes are left out, unlike in FindByPath, where the caller chooses.
std::vector<Node*> Scene::FindNodesWithTag(const std::string& tag) const {
    std::vector<Node*> out;
    ForEachNode(
        [&](Node& node) {
            if (node.Tag() == tag && !node.destroyed) {
                out.push_back(&node);
            }
        },
        false);
    return out;
}

}  // namespace host
