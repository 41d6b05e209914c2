#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host/scene/template.h"

namespace host {

// Loads template files by name from one folder (`<dir>/<name>.json`) and keeps them.
class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path directory = {});
    void SetDirectory(std::filesystem::path value) { directory = std::move(value); }
    const std::filesystem::path& Directory() const { return directory; }
    // Throws LoadError naming the file when it is missing or not valid JSON.
    std::shared_ptr<const Template> Get(const std::string& name);
    // A template given as data (tests, generated content).
    void Add(const std::string& name, nlohmann::ordered_json root);

private:
    std::filesystem::path directory;
    std::map<std::string, std::shared_ptr<const Template>> cache;
};

}  // namespace host
