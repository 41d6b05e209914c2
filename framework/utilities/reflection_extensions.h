#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/scene/field_table.h"

namespace host {
class Component;
class Asset;
}  // namespace host

namespace Ravlo {

// Reflection as far as the field tables reach. A class is named as data names it
// ("GameStateSetuper", "Pool"); a table lists the fields of the class and of its bases, so a
// field found on the class is found on it or the nearest base that declares it. Tables hold
// instance fields only, and C++ keeps no table of methods, properties or constructors: those
// lookups have no counterpart here.
class ReflectionExtensions {
public:
    // Null when no such field (a static one never exists in a table).
    static const host::FieldInfo* GetFieldRecursive(const std::string& className,
                                                    const std::string& name, bool isStatic = false);
    // The field's value as data writes it; nothing when the object's class has no such field.
    static std::optional<nlohmann::ordered_json> FetchField(const host::Component& object,
                                                            const std::string& name);
    static std::optional<nlohmann::ordered_json> FetchField(const host::Asset& object,
                                                            const std::string& name);
    // A new object of the named class through its default constructor, the one constructor
    // that data can call; null for a class data cannot name.
    static std::shared_ptr<host::Component> CreateComponent(const std::string& className);
    static std::shared_ptr<host::Asset> CreateAsset(const std::string& className);
};

}  // namespace Ravlo
