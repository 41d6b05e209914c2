/*
 * Builds node trees from scene and template JSON and hands them to the scene. LoadJson expands
 * includes into a flat list and Build turns each entry into a detached node, recursing into
 * templates and children. References met on the way are queued in the LoadContext and resolved
 * once the whole tree exists; only then is it attached, so creation hooks see finished components.
 * The context also carries the file, node path and field being read, which each step keeps current
 * for error messages. Fail must not return, because the code after it relies on the condition it
 * checked.
 */
#include "host/scene/scene_loader.h"

#include <vector>

#include "host/scene/data_file.h"
#include "host/scene/scene.h"

namespace host {
namespace {

// A key that Build or ApplyNode reads has to be listed here as well, or CheckKeys rejects every
// node that uses it.
const char* const nodeKeys[] = {"name",       "tag",      "active",   "position",
                                "rotation",   "scale",    "template", "overrides",
                                "components", "children", "attach"};

void CheckKeys(const Json& data, LoadContext& context) {
    for (const auto& [key, value] : data.items()) {
        bool known = false;
        for (const char* nodeKey : nodeKeys) {
            known = known || key == nodeKey;
        }
        if (!known) {
            // The offending key becomes the field, so that the error can point at it.
            context.field = key;
            context.Fail("unknown node key");
        }
    }
}

std::string ReadName(const Json& data, LoadContext& context, const std::string& fallback) {
    if (!data.contains("name")) {
        return fallback;
    }
    std::string name;
    context.field = "name";
    FieldCodec<std::string>::Read(data["name"], name, context);
    // Cleared after a successful read, so that a later error is not blamed on the name.
    context.field.clear();
    return name;
}

// The templates being built on this thread, outermost first: a template that contains itself
// would never finish.
thread_local std::vector<const Template*> templatesInside;

}  // namespace

// Marks a template as open for as long as the guard lives, also when an exception unwinds. Guards
// nest as the Build calls do, so popping the last entry removes the guard's own.
class SceneLoader::TemplateInside {
public:
    TemplateInside(const Template& source, const LoadContext& context) {
        // Compared by address, so A containing B containing A stops at the second A. Using one
        // template twice side by side is fine, since the first guard has gone by then.
        for (const Template* open : templatesInside) {
            if (open == &source) {
                context.Fail("template '" + source.name + "' contains itself");
            }
        }
        templatesInside.push_back(&source);
    }
    ~TemplateInside() { templatesInside.pop_back(); }
    TemplateInside(const TemplateInside&) = delete;
    TemplateInside& operator=(const TemplateInside&) = delete;
};

void SceneLoader::LoadFile(Scene& scene, TemplateLibrary& templates,
                           const std::filesystem::path& file) {
    // Held in a local because the node list built from it points into this document.
    const Json data = templates.LoadData(file, "scene file");
    LoadJson(scene, templates, data, file.string());
}

void SceneLoader::LoadJson(Scene& scene, TemplateLibrary& templates, const Json& data,
                           const std::string& file) {
    LoadContext context;
    context.scene = &scene;
    context.templates = &templates;
    context.file = file;
    if (!data.is_object() || !data.contains("nodes") || !data["nodes"].is_array()) {
        context.Fail("a scene is an object with a \"nodes\" array");
    }
    std::vector<std::shared_ptr<Node>> roots;
    // The list also owns the included documents its entries point into, so it has to outlive the
    // loop.
    const NodeList list = ExpandIncludes(data["nodes"], context);
    for (const auto& [node, file] : list.nodes) {
        // Each node is built under the name of the file it was written in, which relative includes
        // further down are resolved against.
        context.file = file;
        roots.push_back(Build(*node, context, "", 0));
        context.scope->roots.push_back(roots.back().get());
    }
    // Run after the last root is built, so a reference may name a node that comes later in the
    // file, and before attaching, so that no hook meets an unresolved one.
    ResolveReferences(context);
    scene.AttachRoots(roots);
}

// The new instance starts with a fresh context whose scope has only its own root. With a detached
// parent the final Attach just links it, and its hooks wait.
Node& SceneLoader::Instantiate(Scene& scene, TemplateLibrary& templates, const Template& source,
                               Node* parent) {
    LoadContext context;
    context.scene = &scene;
    context.templates = &templates;
    context.file = source.file;
    std::shared_ptr<Node> root = Build(source.root, context, "", 0);
    context.scope->roots.push_back(root.get());
    ResolveReferences(context);
    return scene.Attach(std::move(root), parent);
}

// The order matters: template first, then the node's own values, overrides, components, children
// and last the attach tables, which may name nodes made by the steps before.
std::shared_ptr<Node> SceneLoader::Build(const Json& data, LoadContext& context,
                                         const std::string& parentPath, int depth) {
    if (!data.is_object()) {
        context.nodePath = parentPath;
        context.field.clear();
        context.Fail("a node is an object");
    }
    // Nested templates add to the depth as children do. Counting starts at 0, so a depth equal to
    // the limit still passes.
    if (depth > kMaxNodeDepth) {
        context.nodePath = parentPath;
        context.field.clear();
        context.Fail("nodes nested more than " + std::to_string(kMaxNodeDepth) + " deep");
    }
    std::shared_ptr<Node> node;
    if (data.contains("template")) {
        const std::string outerFile = context.file;
        std::string name;
        context.field = "template";
        FieldCodec<std::string>::Read(data["template"], name, context);
        std::shared_ptr<const Template> source;
        try {
            source = context.templates->Get(name);
        } catch (const LoadError& error) {
            // Reported again through the outer context, which knows the node and field that asked
            // for the template.
            context.Fail(error.what());
        }
        // Has to live until the nested Build below returns, since that call is what would meet the
        // same template again.
        const TemplateInside guard(*source, context);
        // The template's own references look inside the new instance first.
        LoadContext inner;
        inner.scene = context.scene;
        inner.templates = context.templates;
        inner.file = source->file;
        // Includes inside the template are resolved against the template's own file, not the file
        // that uses it.
        inner.scope->outer = context.scope;
        // The root of the template becomes the node itself rather than a child of it. The empty
        // parent path makes error paths inside start at that root.
        node = Build(source->root, inner, "", depth + 1);
        inner.scope->roots.push_back(node.get());
        // The inner context ends with this block. Its references move to the outer one and wait
        // until the surrounding tree is complete.
        for (auto& pending : inner.pendingReferences) {
            context.pendingReferences.push_back(std::move(pending));
        }
        context.file = outerFile;
    } else {
        node = context.scene->MakeDetached("Node");
    }
    // An instance without a name of its own keeps the one its template gave it; a plain node falls
    // back to "Node".
    const std::string name =
        ReadName(data, context, data.contains("template") ? node->Name() : "Node");
    node->SetName(name);
    // A node "door" under "level" gets the path "level/door"; a root has just its name.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    context.nodePath = path;
    CheckKeys(data, context);
    ApplyNode(*node, data, context);
    // Applied before the node's own components are added, so overrides reach only those that came
    // with the template. On a node without one there is nothing to override, and a class named
    // here fails.
    if (data.contains("overrides")) {
        ApplyOverrides(*node, data["overrides"], context);
    }
    if (data.contains("components")) {
        AddComponents(*node, data["components"], context);
    }
    if (data.contains("children")) {
        context.field = "children";
        if (!data["children"].is_array()) {
            context.Fail("expected an array of nodes");
        }
        // The loop switches context.file to the file each child came from, so the present one is
        // kept to be put back afterwards.
        const std::string outerFile = context.file;
        const NodeList children = ExpandIncludes(data["children"], context);
        for (const auto& [child, file] : children.nodes) {
            context.file = file;
            std::shared_ptr<Node> built = Build(*child, context, path, depth + 1);
            Node* raw = built.get();
            // Linked by hand instead of through Scene::Attach: the tree is still detached and no
            // hook may run yet. Children listed here follow those the template already has.
            raw->parent = node.get();
            node->children.push_back(std::move(built));
            // The nested Build left its own path in the context.
            context.nodePath = path;
        }
        context.file = outerFile;
    }
    if (data.contains("attach")) {
        Attach(*node, data["attach"], context);
    }
    context.field.clear();
    return node;
}

// Adds components to descendants by path, which lets a file extend nodes inside a template
// instance. The value is one table, or an array that mixes tables with includes of files holding
// such a table.
void SceneLoader::Attach(Node& node, const Json& attach, LoadContext& context) {
    const std::string outerFile = context.file;
    const std::string outerPath = context.nodePath;
    const auto apply = [&](const Json& table) {
        if (!table.is_object()) {
            context.field = "attach";
            context.Fail("expected {\"descendant/path\": [components]}");
        }
        for (const auto& [path, components] : table.items()) {
            Node* target = node.Find(path);
            // Built from the outer path each time, so the paths of several entries do not pile up.
            context.nodePath = outerPath + "/" + path;
            if (target == nullptr) {
                context.field = "attach";
                context.Fail("no such node under '" + outerPath + "'");
            }
            AddComponents(*target, components, context);
        }
    };
    if (!attach.is_array()) {
        apply(attach);
        return;
    }
    for (const auto& entry : attach) {
        // An object with an "include" key counts as an include; other entries are taken as tables
        // themselves.
        if (!entry.is_object() || !entry.contains("include")) {
            apply(entry);
            continue;
        }
        context.field = "attach";
        // Resolved against the file that holds the attach list, whichever include was applied
        // before it.
        const std::filesystem::path file = IncludedPath(entry, outerFile, context);
        const Json included = ReadIncluded(file, context);
        if (!included.is_object() || !included.contains("attach")) {
            throw LoadError(file.string() + ": an attach file is {\"attach\": {...}}");
        }
        // Errors in the included table are reported under its own file, until the name is put back
        // for the next entry.
        context.file = file.string();
        apply(included["attach"]);
        context.file = outerFile;
    }
    context.nodePath = outerPath;
}

// Touches only what the data names. An instance that gives a position alone keeps the tag,
// rotation and scale of its template.
void SceneLoader::ApplyNode(Node& node, const Json& data, LoadContext& context) {
    if (data.contains("tag")) {
        std::string tag;
        context.field = "tag";
        FieldCodec<std::string>::Read(data["tag"], tag, context);
        node.SetTag(tag);
    }
    if (data.contains("active")) {
        bool active = true;
        context.field = "active";
        FieldCodec<bool>::Read(data["active"], active, context);
        // Written directly, as the node is still detached; attaching works out the activity in the
        // hierarchy later.
        node.activeSelf = active;
    }
    if (data.contains("position")) {
        glm::vec3 position{0};
        context.field = "position";
        FieldCodec<glm::vec3>::Read(data["position"], position, context);
        node.SetLocalPosition(position);
    }
    if (data.contains("rotation")) {
        // The constructor takes w first, so this is the identity rotation.
        glm::quat rotation{1, 0, 0, 0};
        context.field = "rotation";
        FieldCodec<glm::quat>::Read(data["rotation"], rotation, context);
        node.SetLocalRotation(rotation);
    }
    if (data.contains("scale")) {
        context.field = "scale";
        glm::vec3 scale{1};
        // A single number scales all axes alike: 2 gives (2, 2, 2).
        if (data["scale"].is_number()) {
            scale = glm::vec3(data["scale"].get<float>());
        } else {
            FieldCodec<glm::vec3>::Read(data["scale"], scale, context);
        }
        node.SetLocalScale(scale);
    }
    context.field.clear();
}

void SceneLoader::AddComponents(Node& node, const Json& list, LoadContext& context) {
    context.field = "components";
    if (!list.is_array()) {
        context.Fail("expected an array of components");
    }
    for (const auto& entry : list) {
        context.field = "components";
        // The key is tested before it is read, because indexing a const JSON object with an absent
        // key is undefined behaviour.
        if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string()) {
            context.Fail("a component is {\"class\": name, \"fields\": {...}}");
        }
        const std::string& className = entry["class"].get_ref<const std::string&>();
        const ComponentClass* type = ClassRegistry::Instance().FindComponent(className);
        if (type == nullptr) {
            context.Fail("unknown component class '" + className + "'");
        }
        for (const auto& [key, value] : entry.items()) {
            if (key != "class" && key != "fields" && key != "enabled") {
                context.field = className + "." + key;
                context.Fail("unknown component key");
            }
        }
        std::shared_ptr<Component> component = type->create();
        // Stays valid after the pointer is moved into the node, which then owns the component.
        Component* raw = component.get();
        if (entry.contains("enabled")) {
            context.field = className + ".enabled";
            bool enabled = true;
            FieldCodec<bool>::Read(entry["enabled"], enabled, context);
            raw->enabled = enabled;
        }
        // Nodes are detached while they are built, so adding the component only numbers it and
        // wakes nothing. That is why its fields can still be read afterwards.
        node.AddComponent(std::move(component));
        if (entry.contains("fields")) {
            context.field = className;
            type->fields.ReadAll(type->object(*raw), entry["fields"], context);
        }
    }
    context.field.clear();
}

void SceneLoader::ApplyOverrides(Node& node, const Json& overrides, LoadContext& context) {
    context.field = "overrides";
    if (!overrides.is_object()) {
        context.Fail("expected {\"Class\": {fields}}");
    }
    for (const auto& [className, values] : overrides.items()) {
        context.field = className;
        const ComponentClass* type = ClassRegistry::Instance().FindComponent(className);
        if (type == nullptr) {
            context.Fail("unknown component class");
        }
        Component* target = nullptr;
        for (const auto& component : node.Components()) {
            const auto& held = *component;
            // Matches the exact class, so a component of a derived class is not taken. When a node
            // holds two of the same class, the first one gets the values.
            if (std::type_index(typeid(held)) == type->type) {
                target = component.get();
                break;
            }
        }
        if (target == nullptr) {
            context.Fail("the node has no such component to override");
        }
        type->fields.ReadAll(type->object(*target), values, context);
    }
    context.field.clear();
}

// The result keeps pointers into the given list, so the caller must keep both alive while it uses
// the nodes.
SceneLoader::NodeList SceneLoader::ExpandIncludes(const Json& list, LoadContext& context) {
    NodeList out;
    ExpandInto(list, context, 0, out);
    context.field.clear();
    return out;
}

// Entries are kept as pointers into the documents they come from: copying a node would copy
// its whole subtree, once for every level above it.
void SceneLoader::ExpandInto(const Json& list, LoadContext& context, int depth, NodeList& out) {
    // Copied because context.file changes while includes are expanded, and later entries of this
    // list still belong to this file.
    const std::string file = context.file;
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("include")) {
            out.nodes.emplace_back(&entry, file);
            continue;
        }
        context.field = "include";
        // An include stands alone in its entry; further keys beside it are an error rather than
        // being ignored.
        if (!entry["include"].is_string() || entry.size() != 1) {
            context.Fail("an include is {\"include\": \"file.json\"}");
        }
        // Also ends files that include each other in a circle, which would otherwise recurse
        // without end.
        if (depth > kMaxIncludeDepth) {
            context.Fail("includes nested more than " + std::to_string(kMaxIncludeDepth) + " deep");
        }
        const std::filesystem::path path = IncludedPath(entry, file, context);
        // Held by shared pointer so that the document keeps its address when out.files grows, as
        // the nodes point into it.
        auto included = std::make_shared<const Json>(ReadIncluded(path, context));
        if (!included->is_object() || !included->contains("nodes") ||
            !(*included)["nodes"].is_array()) {
            throw LoadError(path.string() +
                            ": an included file is an object with a \"nodes\" array");
        }
        out.files.push_back(included);
        context.file = path.string();
        // Included nodes take the place of their entry: A, an include of B and C, then D gives A,
        // B, C, D. Nested includes are relative to the included file, hence the switch of
        // context.file around this call.
        ExpandInto((*included)["nodes"], context, depth + 1, out);
        context.file = file;
        context.field = "include";
    }
}

// The path is relative to the folder of the including file: "parts/door.json" named in
// "levels/one.json" gives "levels/parts/door.json".
std::filesystem::path SceneLoader::IncludedPath(const Json& entry, const std::string& file,
                                                LoadContext& context) {
    if (!entry["include"].is_string()) {
        context.Fail("an include names a file: {\"include\": \"file.json\"}");
    }
    const std::filesystem::path relative = entry["include"].get<std::string>();
    bool safe = relative.is_relative() && !relative.empty();
    for (const auto& part : relative) {
        // Whole path parts are compared, so "../door.json" is refused while a file named
        // "a..b.json" passes.
        safe = safe && part != "..";
    }
    if (!safe) {
        context.Fail("not an include inside the assets: '" + relative.string() + "'");
    }
    return std::filesystem::path(file).parent_path() / relative;
}

Json SceneLoader::ReadIncluded(const std::filesystem::path& path, LoadContext& context) {
    std::string text;
    try {
        text = DataFile::Read(path, "included file");
    } catch (const LoadError& error) {
        // A file that cannot be read is reported at the include that names it, whereas the parse
        // below is given the path of the included file itself.
        context.Fail(error.what());
    }
    return context.templates->ParseData(text, path.string());
}

void SceneLoader::ResolveReferences(LoadContext& context) {
    // A callback must not queue another reference, as growing the list would invalidate this loop.
    for (auto& resolve : context.pendingReferences) {
        resolve();
    }
    context.pendingReferences.clear();
}

}  // namespace host
