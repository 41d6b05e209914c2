/*
 * Answers lookups by class name, field name or object from the host's class registry, which keeps
 * components and assets apart. Field lookups end in a class's field table, and values are read
 * through the field's own write function into JSON. Creation goes through the create function
 * stored with the class. A class or field the registry doesn't know gives null or nullopt rather
 * than an error.
 */
#include "framework/utilities/reflection_extensions.h"

#include "host/scene/asset.h"
#include "host/scene/class_registry.h"
#include "host/scene/component.h"

namespace Ravlo {
namespace {

// Components are searched first, so a component would hide an asset of the same name. The result
// points into the registry's own entry; the caller doesn't own it.
const host::FieldTable* TableOf(const std::string& className) {
    const host::ClassRegistry& registry = host::ClassRegistry::Instance();
    if (const host::ComponentClass* component = registry.FindComponent(className)) {
        return &component->fields;
    }
    if (const host::AssetClass* asset = registry.FindAsset(className)) {
        return &asset->fields;
    }
    return nullptr;
}

}  // namespace

// An unknown class and a known class without the field both come back as null, so a caller can't
// tell the two apart.
const host::FieldInfo* ReflectionExtensions::GetFieldRecursive(const std::string& className,
                                                               const std::string& name,
                                                               bool isStatic) {
    if (isStatic) {
        return nullptr;
    }
    const host::FieldTable* table = TableOf(className);
    return table != nullptr ? table->Find(name) : nullptr;
}

std::optional<nlohmann::ordered_json> ReflectionExtensions::FetchField(
    const host::Component& object, const std::string& name) {
    // The class is found from the object itself, so no name has to be passed; an object whose
    // class has no registry entry yields nullopt.
    const host::ComponentClass* type = host::ClassRegistry::Instance().ClassOf(object);
    if (type == nullptr) {
        return std::nullopt;
    }
    const host::FieldInfo* field = type->fields.Find(name);
    if (field == nullptr) {
        return std::nullopt;
    }
    // The table addresses the object as its own class; reading does not change it.
    return field->write(type->object(const_cast<host::Component&>(object)));
}

std::optional<nlohmann::ordered_json> ReflectionExtensions::FetchField(const host::Asset& object,
                                                                       const std::string& name) {
    const host::AssetClass* type = host::ClassRegistry::Instance().ClassOf(object);
    if (type == nullptr) {
        return std::nullopt;
    }
    const host::FieldInfo* field = type->fields.Find(name);
    if (field == nullptr) {
        return std::nullopt;
    }
    return field->write(type->object(const_cast<host::Asset&>(object)));
}

// Only component classes are searched: the name of an asset class gives null here, although
// GetFieldRecursive would accept it.
std::shared_ptr<host::Component> ReflectionExtensions::CreateComponent(
    const std::string& className) {
    const host::ComponentClass* type = host::ClassRegistry::Instance().FindComponent(className);
    return type != nullptr ? type->create() : nullptr;
}

std::shared_ptr<host::Asset> ReflectionExtensions::CreateAsset(const std::string& className) {
    const host::AssetClass* type = host::ClassRegistry::Instance().FindAsset(className);
    return type != nullptr ? type->create() : nullptr;
}

}  // namespace Ravlo
