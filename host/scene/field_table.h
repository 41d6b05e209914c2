#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace host {

class Asset;
struct LoadContext;

// One field of a class as data sees it: read from a scene file, written for the inspector,
// and, for fields that hold a shared object, filled by injection.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(void* object, const nlohmann::ordered_json&, LoadContext&)> read;
    std::function<nlohmann::ordered_json(const void* object)> write;
    // Sets the field to the object if the field's type accepts it; empty for other fields.
    std::function<bool(void* object, const std::shared_ptr<Asset>&)> inject;
    // The field is a node tag the class filters the scene by (a station's volume): a scene
    // where no node bears the tag leaves the class with nothing to do, and start-up says so.
    bool nodeTag = false;
};

// The fields of one class, bases first, in declaration order.
class FieldTable {
public:
    void Add(FieldInfo field);
    const FieldInfo* Find(const std::string& name) const;
    const std::vector<FieldInfo>& All() const { return fields; }
    // Sets every field named in a JSON object; an unknown name is an error naming it.
    void ReadAll(void* object, const nlohmann::ordered_json& values, LoadContext& context) const;
    nlohmann::ordered_json WriteAll(const void* object) const;
    // Offers the object to every injectable field; returns how many took it.
    int Inject(void* object, const std::shared_ptr<Asset>& value) const;

private:
    std::vector<FieldInfo> fields;
};

}  // namespace host
