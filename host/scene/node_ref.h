#pragma once
#include <memory>

#include "host/core/assert.h"

namespace host {

class Node;
class Component;

// A reference that can tell that its node is gone. Anything that may outlive a node (a
// tween, a routine, a list in another system) holds one of these, never a raw pointer.
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(std::nullptr_t) {}
    explicit NodeRef(std::weak_ptr<Node> node)
        : node(std::move(node)), raw(this->node.lock().get()) {}
    NodeRef(Node* node);
    NodeRef(Node& node);

    // The node, or nullptr once it is destroyed. Asking whether it expired costs far less than
    // locking, and nothing frees nodes from another thread.
    Node* Get() const { return node.expired() ? nullptr : raw; }
    // Reaching through a ref whose node is gone is the caller's mistake: Get() is for asking.
    Node* operator->() const { return &**this; }
    Node& operator*() const {
        Node* const alive = Get();
        LAPIDARY_ASSERT(alive != nullptr && "a NodeRef reached through after its node was gone");
        return *alive;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const NodeRef& other) const { return Get() == other.Get(); }
    bool operator==(const Node* other) const { return Get() == other; }

private:
    std::weak_ptr<Node> node;
    Node* raw = nullptr;
};

// The same for a component of class T.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    ComponentRef(T* component);
    ComponentRef(T& component) : ComponentRef(&component) {}

    T* Get() const;
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* const alive = Get();
        LAPIDARY_ASSERT(alive != nullptr &&
                        "a ComponentRef reached through after its component was gone");
        return *alive;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ComponentRef& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::weak_ptr<Component> component;
    T* typed = nullptr;
};

}  // namespace host
