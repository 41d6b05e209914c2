#pragma once
#include <filesystem>
#include <string>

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
// attached to the live scene.
class SceneLoader {
public:
    static void LoadFile(Scene& scene, TemplateLibrary& templates,
                         const std::filesystem::path& file);
    static void LoadJson(Scene& scene, TemplateLibrary& templates, const Json& data,
                         const std::string& file);
    static Node& Instantiate(Scene& scene, TemplateLibrary& templates, const Template& source,
                             Node* parent);

private:
    static std::shared_ptr<Node> Build(const Json& data, LoadContext& context,
                                       const std::string& parentPath);
    static void ApplyNode(Node& node, const Json& data, LoadContext& context);
    static void AddComponents(Node& node, const Json& list, LoadContext& context);
    static void ApplyOverrides(Node& node, const Json& overrides, LoadContext& context);
    static void Attach(Node& node, const Json& attach, LoadContext& context);
    static void ResolveReferences(LoadContext& context);
    // The node list `list`, with every include entry replaced by the nodes of its file.
    static std::vector<std::pair<Json, std::string>> ExpandIncludes(const Json& list,
                                                                    LoadContext& context,
                                                                    int depth = 0);
};

}  // namespace host
