#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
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

    // The nodes of every root's subtree that carry the name, roots in order and each subtree
    // in the order a depth-first walk meets them: the order a reference searches them in.
    // Indexed on first use, which comes once the subtrees are built (references wait for
    // that), so a level with many references walks its nodes once instead of once for each.
    const std::vector<Node*>& Named(const std::string& name) const;

private:
    mutable std::unordered_map<std::string, std::vector<Node*>> byName;
    mutable bool indexed = false;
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
