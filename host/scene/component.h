#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/scene/node_ref.h"

namespace host {

class Node;
class Scene;
class Engine;

// Base of everything attached to a node. The hooks follow the lifetime of the node:
// Awake once when the node is first active, OnEnable/OnDisable whenever the component's
// active-and-enabled state changes, Start once before its first update, OnDestroy at the
// end of the frame in which it was destroyed.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node& GetNode() const { return *node; }
    Scene& GetScene() const;
    Engine& GetEngine() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    // The registered class name ("TableComponent"), for messages and the inspector.
    const std::string& ClassName() const;

    // Lower numbers start first; ties keep creation order.
    virtual int StartOrder() const { return 0; }
    std::uint64_t Sequence() const { return sequence; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base versions tell the scene the class has no such hook, so it stops calling it.
    virtual void Update() { idleHooks |= kUpdateHook; }
    virtual void FixedUpdate() { idleHooks |= kFixedHook; }
    virtual void LateUpdate() { idleHooks |= kLateHook; }
    virtual void OnDestroy() {}

    // Physics callbacks, delivered to the components of the node whose body touches.
    virtual void OnTriggerEnter(Node& /*other*/) {}
    virtual void OnTriggerStay(Node& /*other*/) {}
    virtual void OnTriggerExit(Node& /*other*/) {}
    virtual void OnCollisionEnter(Node& /*other*/) {}
    virtual void OnCollisionStay(Node& /*other*/) {}
    virtual void OnCollisionExit(Node& /*other*/) {}

private:
    friend class Node;
    friend class Scene;
    friend class SceneLoader;

    enum : std::uint8_t { kFixedHook = 1, kUpdateHook = 2, kLateHook = 4 };

    Node* node = nullptr;  // the owning node; a component never outlives it
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;  // OnEnable has run without a matching OnDisable
    bool destroyed = false;
    std::uint64_t sequence = 0;
    std::uint8_t idleHooks = 0;    // hooks its class does not implement
    std::uint8_t listedHooks = 0;  // the scene's per-hook lists it is in (or joins after a pass)
};

template <class T>
ComponentRef<T>::ComponentRef(T* component) {
    if (component != nullptr) {
        this->component = static_cast<Component*>(component)->weak_from_this();
        typed = component;
    }
}

template <class T>
T* ComponentRef<T>::Get() const {
    return component.expired() ? nullptr : typed;
}

}  // namespace host
