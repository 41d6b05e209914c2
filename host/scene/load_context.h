#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/scene/load_error.h"

namespace host {

class Scene;
class Node;
class TemplateLibrary;

// The subtrees a reference may point into, filled as they are built: the innermost first
// (a template instance), then the file around it, then the live scene.
struct LoadScope {
    std::vector<Node*> roots;
    std::shared_ptr<LoadScope> outer;
};

// Where a value being read comes from, so that an error can say exactly where, and the
// node references that wait until the whole subtree exists.
struct LoadContext {
    Scene* scene = nullptr;
    TemplateLibrary* templates = nullptr;
    std::shared_ptr<LoadScope> scope = std::make_shared<LoadScope>();
    std::string file;
    std::string nodePath;
    std::string field;
    std::vector<std::function<void()>> pendingReferences;

    // Where this context points, without the references still waiting in it.
    LoadContext Place() const {
        LoadContext place;
        place.scene = scene;
        place.templates = templates;
        place.scope = scope;
        place.file = file;
        place.nodePath = nodePath;
        place.field = field;
        return place;
    }

    [[noreturn]] void Fail(const std::string& message) const {
        std::string where = file;
        if (!nodePath.empty()) {
            where += ": node '" + nodePath + "'";
        }
        if (!field.empty()) {
            where += ": field '" + field + "'";
        }
        throw LoadError(where + ": " + message);
    }
    // Resolves a "/"-joined node path: first inside the subtree being built, then the scene.
    Node* FindNode(const std::string& path) const;
};

}  // namespace host
