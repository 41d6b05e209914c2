#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/scene/field_codec.h"

namespace host {

class Scene;
class TemplateLibrary;

// Turns scene and template data into nodes. A node is
//   {"name", "tag", "active", "position", "rotation" (Euler degrees), "scale",
//    "template" (build this template here, then apply the rest on top),
//    "overrides" ({"Class": {fields}} for components the template brought),
//    "components": [{"class", "enabled", "fields"}], "children": [nodes],
//    "attach" ({"descendant/path": [components]}, or a list of such objects and
//              {"include": "parts/x.json"} entries naming files {"attach": {...}}): adds
//              components to nodes inside a template instance, so that separate parts of the
//              game can equip the same level)}
// and a scene file is {"nodes": [nodes]}. In any list of nodes (a scene's or a node's
// children), {"include": "parts/x.json"} splices in the node list of another file (relative
// to the including file, inside the assets), so separate parts of a scene can live apart. Every
// fault throws a LoadError naming the file, the node path and the field, before anything is
// attached to the live scene. Nodes nest at most kMaxNodeDepth deep (counting children,
// includes and templates), includes at most kMaxIncludeDepth, so hostile data ends in an error
// rather than a stack overflow; loading takes time and memory linear in the data.
class SceneLoader {
public:
    // The level nests 8 nodes deep.
    static constexpr int kMaxNodeDepth = 128;
    static constexpr int kMaxIncludeDepth = 8;

    static void LoadFile(Scene& scene, TemplateLibrary& templates,
                         const std::filesystem::path& file);
    static void LoadJson(Scene& scene, TemplateLibrary& templates, const Json& data,
                         const std::string& file);
    static Node& Instantiate(Scene& scene, TemplateLibrary& templates, const Template& source,
                             Node* parent);

private:
    class TemplateInside;
    // Nodes of a list after expansion, each with the file it comes from; they point into the
    // list given and into `files`, the included documents.
    struct NodeList {
        std::vector<std::pair<const Json*, std::string>> nodes;
        std::vector<std::shared_ptr<const Json>> files;
    };

    static std::shared_ptr<Node> Build(const Json& data, LoadContext& context,
                                       const std::string& parentPath, int depth);
    static void ApplyNode(Node& node, const Json& data, LoadContext& context);
    static void AddComponents(Node& node, const Json& list, LoadContext& context);
    static void ApplyOverrides(Node& node, const Json& overrides, LoadContext& context);
    static void Attach(Node& node, const Json& attach, LoadContext& context);
    static void ResolveReferences(LoadContext& context);
    // The node list `list`, with every include entry replaced by the nodes of its file.
    static NodeList ExpandIncludes(const Json& list, LoadContext& context);
    static void ExpandInto(const Json& list, LoadContext& context, int depth, NodeList& out);
    // Where an include entry points: relative to the including file and never above it.
    static std::filesystem::path IncludedPath(const Json& entry, const std::string& file,
                                              LoadContext& context);
    static Json ReadIncluded(const std::filesystem::path& path, LoadContext& context);
};

}  // namespace host
