#pragma once

namespace host {

class Engine;
class Node;

// The developer overlay's scene panel: the node tree with active flags, and the selected
// node's components with their fields as data shows them.
class ScenePanel {
public:
    void Draw(Engine& engine);

private:
    void DrawNode(Node& node);
    void DrawSelection(Engine& engine);
    const void* selected = nullptr;
};

}  // namespace host
