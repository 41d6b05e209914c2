/*
 * Turns template names into shared, read-only JSON trees. Get answers from the in-memory map first
 * and goes to disk only for a name it has not seen, while Add fills the same map directly, so
 * added data and file data are fetched alike. File reads go through LoadData and ParseData, which
 * use the parsed-file cache when one is set and parse directly otherwise.
 */
#include "host/scene/template_library.h"

#include "host/scene/data_file.h"
#include "host/scene/load_error.h"
#include "host/scene/parsed_file_cache.h"

namespace host {

const std::string& TemplateRef::Name() const {
    static const std::string none;
    return target != nullptr ? target->name : none;
}

TemplateLibrary::TemplateLibrary(std::filesystem::path directory)
    : directory(std::move(directory)) {}

// The map is consulted before the name is checked, so a name given to Add need not work as a file
// name. A failed load stores nothing, so the next call tries again. Entries stay after
// SetDirectory: a name already loaded keeps its old tree.
std::shared_ptr<const Template> TemplateLibrary::Get(const std::string& name) {
    if (auto found = cache.find(name); found != cache.end()) {
        return found->second;
    }
    // Subfolders are allowed: "parts/box" reads parts/box.json under the directory. Any ".." is
    // refused, even inside a word such as "a..b".
    const bool safeName = !name.empty() && name.find("..") == std::string::npos &&
                          name.find('\\') == std::string::npos && name.front() != '/';
    const std::filesystem::path file = directory / (name + ".json");
    if (!safeName) {
        throw LoadError(file.string() + ": not a template name: '" + name + "'");
    }
    // With the error code, exists returns false instead of throwing, so a file system error also
    // ends as a LoadError.
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) {
        throw LoadError(file.string() + ": template '" + name + "' not found");
    }
    auto loaded = std::make_shared<Template>();
    loaded->name = name;
    loaded->file = file.string();
    loaded->root = LoadData(file, "template");
    if (!loaded->root.is_object()) {
        throw LoadError(file.string() + ": a template is one node object");
    }
    cache[name] = loaded;
    return loaded;
}

// Replaces an entry of the same name; holders of the earlier template keep it alive through their
// own pointer.
void TemplateLibrary::Add(const std::string& name, nlohmann::ordered_json root) {
    auto made = std::make_shared<Template>();
    made->name = name;
    made->file = "<" + name + ">";
    made->root = std::move(root);
    cache[name] = std::move(made);
}

}  // namespace host

namespace host {

nlohmann::ordered_json TemplateLibrary::LoadData(const std::filesystem::path& file,
                                                 const char* what) {
    return ParseData(DataFile::Read(file, what), file.string());
}

nlohmann::ordered_json TemplateLibrary::ParseData(const std::string& text,
                                                  const std::string& name) {
    return parsed ? parsed->Parse(text, name) : DataFile::Parse(text, name);
}

}  // namespace host
