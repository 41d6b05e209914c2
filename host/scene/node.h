#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "host/scene/component.h"
#include "host/scene/node_ref.h"

namespace host {

class Scene;

// A scene node: name, tag, active flag, place in the hierarchy, transform and components.
// Nodes are owned by their parent (roots by the scene) and freed at the end of the frame in
// which they are destroyed; until then a destroyed node is still safe to touch.
class Node : public std::enable_shared_from_this<Node> {
public:
    Node(Scene& scene, std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    Scene& GetScene() const { return *scene; }
    NodeRef Ref() { return NodeRef(weak_from_this()); }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(const std::string& value) const { return tag == value; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    bool IsDestroyed() const { return destroyed; }

    Node* Parent() const { return parent; }
    const std::vector<std::shared_ptr<Node>>& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    Node* Child(std::size_t index) const;
    int SiblingIndex() const;
    // Moves the node under a new parent (nullptr: a root); by default it keeps its world pose.
    void SetParent(Node* newParent, bool worldPositionStays = true);
    // A descendant by a path of names joined by "/" ("spawnPoints/0").
    Node* Find(const std::string& path) const;
    // The full path from the root, for messages.
    std::string Path() const;

    glm::vec3 LocalPosition() const { return localPosition; }
    glm::quat LocalRotation() const { return localRotation; }
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(glm::vec3 value);
    void SetLocalRotation(glm::quat value);
    void SetLocalScale(glm::vec3 value);
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(glm::vec3 value);
    void SetRotation(glm::quat value);
    glm::vec3 EulerAngles() const;  // degrees
    void SetEulerAngles(glm::vec3 degrees);
    const glm::mat4& LocalToWorld() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    glm::vec3 Forward() const;  // +Z of the node in the world
    glm::vec3 Up() const;
    glm::vec3 Right() const;
    void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    // Changes whenever the world pose may have changed (this node or an ancestor moved, or it
    // changed parent), so followers such as physics bodies skip nodes that stayed put.
    std::uint64_t TransformVersion() const { return transformVersion; }

    // Components. Adding one to a live node runs its hooks as for an instantiated node.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::shared_ptr<Component> component);
    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent() const;  // this node first, then each ancestor
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // this node first
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Unique per process: the instance id pools and registries key copies by.
    std::uint64_t InstanceId() const { return instanceId; }

private:
    friend class Scene;
    friend class SceneLoader;

    void MarkTransformDirty();
    void RefreshHierarchyActive(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Scene* scene;
    std::string name;
    std::string tag;
    bool activeSelf = true;
    bool activeInHierarchy = false;  // set once the node is attached to a live scene
    bool destroyed = false;
    bool attached = false;  // part of the scene's live tree (hooks may run)
    Node* parent = nullptr;
    std::vector<std::shared_ptr<Node>> children;
    std::vector<std::shared_ptr<Component>> components;
    glm::vec3 localPosition{0};
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localScale{1};
    mutable glm::mat4 localToWorld{1};
    mutable glm::quat worldRotation{1, 0, 0, 0};
    mutable bool transformDirty = true;
    std::uint64_t transformVersion = 0;
    // The inverse of localToWorld as of inverseVersion: children placed in world space (stacks,
    // followers) ask for it every frame of a parent that mostly stands still.
    mutable glm::mat4 worldToLocal{1};
    mutable std::uint64_t inverseVersion = ~std::uint64_t{0};
    std::uint64_t instanceId;
};

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponent(std::move(component));
    return raw;
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            out.push_back(typed);
        }
    }
    return out;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* node = this; node != nullptr; node = node->parent) {
        if (T* found = node->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void Node::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) {
        return;
    }
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            out.push_back(typed);
        }
    }
    for (const auto& child : children) {
        child->CollectInChildren(out, includeInactive);
    }
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace host
