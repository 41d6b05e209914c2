#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host/scene/template.h"

#include <nlohmann/json.hpp>

namespace host {

class ParsedFileCache;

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

    // Where the trees of the files read are kept between starts; none: each is parsed.
    void SetParsedCache(std::shared_ptr<ParsedFileCache> cache) { parsed = std::move(cache); }
    ParsedFileCache* ParsedCache() const { return parsed.get(); }
    // A data file's tree (DataFile::Load, and its errors), from the cache when it holds it.
    nlohmann::ordered_json LoadData(const std::filesystem::path& file, const char* what);
    nlohmann::ordered_json ParseData(const std::string& text, const std::string& name);

private:
    std::filesystem::path directory;
    std::map<std::string, std::shared_ptr<const Template>> cache;
    std::shared_ptr<ParsedFileCache> parsed;
};

}  // namespace host
