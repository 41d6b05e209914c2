#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "host/scene/field_table.h"

namespace host {

class Component;
class Asset;

struct ComponentClass {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;
    // The component seen as the object its field table addresses.
    std::function<void*(Component&)> object;
    FieldTable fields;
};

struct AssetClass {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Asset>()> create;
    std::function<void*(Asset&)> object;
    FieldTable fields;
};

// Every class that data may name, filled by static registrations in the classes' sources.
// It describes code, not game state: it never changes once the program runs.
class ClassRegistry {
public:
    static ClassRegistry& Instance();

    void Register(ComponentClass type);
    void Register(AssetClass type);
    const ComponentClass* FindComponent(const std::string& name) const;
    const ComponentClass* ClassOf(const Component& component) const;
    const AssetClass* FindAsset(const std::string& name) const;
    const AssetClass* ClassOf(const Asset& asset) const;

private:
    std::map<std::string, ComponentClass> components;
    std::map<std::type_index, std::string> componentNames;
    std::map<std::string, AssetClass> assets;
    std::map<std::type_index, std::string> assetNames;
};

}  // namespace host
