#pragma once
#include <string>
#include <utility>

#include "host/core/assert.h"

namespace host {

class Node;

// What instantiating a template gave: the new node, or why there is none. By the time a
// caller sees a failure it has gone to the engine's failure path already (the run stops after
// the frame), so the caller only stops building on it. The node is for use at once; anything
// that keeps it keeps a NodeRef.
class Instantiated {
public:
    static Instantiated Made(Node& node) { return Instantiated(&node, {}); }
    static Instantiated Failed(std::string error) {
        return Instantiated(nullptr, std::move(error));
    }

    explicit operator bool() const { return node != nullptr; }
    Node& operator*() const {
        LAPIDARY_ASSERT(node != nullptr);
        return *node;
    }
    Node* operator->() const { return &**this; }
    const std::string& Error() const { return error; }

private:
    Instantiated(Node* node, std::string error) : node(node), error(std::move(error)) {}

    Node* node;
    std::string error;
};

}  // namespace host
