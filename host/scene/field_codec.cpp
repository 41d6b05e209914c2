/*
 * Holds the codecs for rotations, node references and template references, and the node lookup
 * they rest on. A node path cannot be resolved while its subtree is still being built, so it is
 * queued in the context's pendingReferences and looked up when that entry is called. The lookup
 * goes from the innermost load scope outwards and then tries the whole scene.
 */
#include "host/scene/field_codec.h"

#include "host/scene/scene.h"

namespace host {
namespace {

// Lists a node before its children, so nodes of the same name stand in depth-first order.
void IndexSubtree(Node& node, std::unordered_map<std::string, std::vector<Node*>>& byName) {
    byName[node.Name()].push_back(&node);
    for (const auto& child : node.Children()) {
        IndexSubtree(*child, byName);
    }
}

}  // namespace

const std::vector<Node*>& LoadScope::Named(const std::string& name) const {
    // The index is built at the first lookup and then kept, so nodes added or renamed later are
    // not seen; the subtree must be complete by then.
    if (!indexed) {
        for (Node* root : roots) {
            IndexSubtree(*root, byName);
        }
        indexed = true;
    }
    static const std::vector<Node*> none;
    const auto found = byName.find(name);
    return found != byName.end() ? found->second : none;
}

Node* LoadContext::FindNode(const std::string& path) const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // For the last part slash is npos, and substr cuts the oversized count at the end of the
        // text. "a/b" gives "a" and "b"; an empty path gives one empty part.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    // "a/b" names b under a; a may be any node of a subtree, its root included.
    for (const LoadScope* level = scope.get(); level != nullptr; level = level->outer.get()) {
        // A candidate whose remaining parts do not match is passed over for the next of the same
        // name; the first full match wins.
        for (Node* candidate : level->Named(parts.front())) {
            Node* current = candidate;
            for (std::size_t i = 1; i < parts.size() && current != nullptr; ++i) {
                current = current->Find(parts[i]);
            }
            if (current != nullptr) {
                return current;
            }
        }
    }
    return scene != nullptr ? scene->FindByPath(path) : nullptr;
}

void FieldCodec<glm::quat>::Read(const Json& in, glm::quat& out, LoadContext& context) {
    glm::vec3 euler{0};
    FieldCodec<glm::vec3>::Read(in, euler, context);
    const glm::vec3 r = glm::radians(euler);
    // Angles are degrees, applied about Z first, then X, then Y. For example [0, 90, 0] turns the
    // +Z axis to +X.
    out = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
          glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

Json FieldCodec<glm::quat>::Write(const glm::quat& value) {
    return Json::array({value.w, value.x, value.y, value.z});
}

void ReadNodePath(const Json& in, LoadContext& context,
                  std::function<void(Node&, const LoadContext&)> assign) {
    if (in.is_null()) {
        return;
    }
    if (!in.is_string()) {
        context.Fail("expected the path of a node");
    }
    std::string path = in.get<std::string>();
    context.pendingReferences.push_back(
        [assign = std::move(assign), path = std::move(path), where = context.Place()]() {
            Node* node = where.FindNode(path);
            if (node == nullptr) {
                where.Fail("no node '" + path + "'");
            }
            assign(*node, where);
        });
}

void FieldCodec<NodeRef>::Read(const Json& in, NodeRef& out, LoadContext& context) {
    out = nullptr;
    // Holds the field by reference, so the object must stay at its address until the pending
    // references have run.
    ReadNodePath(in, context, [&out](Node& node, const LoadContext&) { out = NodeRef(node); });
}

Json FieldCodec<NodeRef>::Write(const NodeRef& value) {
    return value ? Json(value->Path()) : Json(nullptr);
}

void FieldCodec<TemplateRef>::Read(const Json& in, TemplateRef& out, LoadContext& context) {
    out = TemplateRef();
    if (in.is_null()) {
        return;
    }
    if (!in.is_string()) {
        context.Fail("expected a template name");
    }
    if (context.templates == nullptr) {
        context.Fail("templates are not available here");
    }
    try {
        out = TemplateRef(context.templates->Get(in.get_ref<const std::string&>()));
    } catch (const LoadError& error) {
        // Reported again through Fail, as this codec's own errors are.
        context.Fail(error.what());
    }
}

Json FieldCodec<TemplateRef>::Write(const TemplateRef& value) {
    return value ? Json(value.Name()) : Json(nullptr);
}

}  // namespace host
