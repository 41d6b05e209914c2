/*
 * Maps between the names used in data and the C++ classes behind them, and moves values between
 * JSON and an object through its field table. A name leads to a class entry, whose table then
 * reads, writes or injects fields through the functions stored in each FieldInfo. A live object
 * leads back to its entry through its runtime type.
 */
#include "host/scene/class_registry.h"

#include "host/scene/asset.h"
#include "host/scene/component.h"
#include "host/scene/load_context.h"

namespace host {

void FieldTable::Add(FieldInfo field) {
    for (auto& existing : fields) {
        if (existing.name == field.name) {
            // Replaced in place, so the field keeps the base's position in the table and in
            // written output.
            existing = std::move(field);  // a subclass redeclares a base field
            return;
        }
    }
    fields.push_back(std::move(field));
}

const FieldInfo* FieldTable::Find(const std::string& name) const {
    for (const auto& field : fields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

// Fills only the fields the data names; the others keep the values the object already had.
void FieldTable::ReadAll(void* object, const nlohmann::ordered_json& values,
                         LoadContext& context) const {
    if (!values.is_object()) {
        context.Fail("fields must be an object");
    }
    const std::string outer = context.field;
    for (const auto& [key, value] : values.items()) {
        // Builds the path used in errors: key "speed" inside "motor" becomes "motor.speed", and at
        // the top level just "speed".
        context.field = outer.empty() ? key : outer + "." + key;
        const FieldInfo* field = Find(key);
        if (field == nullptr) {
            // The pointer is used right below, so this relies on Fail not returning.
            context.Fail("unknown field");
        }
        field->read(object, value, context);
    }
    context.field = outer;
}

nlohmann::ordered_json FieldTable::WriteAll(const void* object) const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& field : fields) {
        out[field.name] = field.write(object);
    }
    return out;
}

// Offers the value to each injectable field and returns how many took it; one value may fill
// several fields, and a null one fills none.
int FieldTable::Inject(void* object, const std::shared_ptr<Asset>& value) const {
    int taken = 0;
    for (const auto& field : fields) {
        if (field.inject && field.inject(object, value)) {
            ++taken;
        }
    }
    return taken;
}

ClassRegistry& ClassRegistry::Instance() {
    // Built on first use, so static registrations in other sources can call it whatever order they
    // run in.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Register(ComponentClass type) {
    // The name is copied before the entry is moved from on the next line.
    componentNames[type.type] = type.name;
    components[type.name] = std::move(type);
}

void ClassRegistry::Register(AssetClass type) {
    assetNames[type.type] = type.name;
    assets[type.name] = std::move(type);
}

const ComponentClass* ClassRegistry::FindComponent(const std::string& name) const {
    auto found = components.find(name);
    return found != components.end() ? &found->second : nullptr;
}

const ComponentClass* ClassRegistry::ClassOf(const Component& component) const {
    // typeid gives the object's most derived class, so an unregistered subclass yields null and
    // not its base's entry.
    auto name = componentNames.find(std::type_index(typeid(component)));
    return name != componentNames.end() ? FindComponent(name->second) : nullptr;
}

const AssetClass* ClassRegistry::FindAsset(const std::string& name) const {
    auto found = assets.find(name);
    return found != assets.end() ? &found->second : nullptr;
}

const AssetClass* ClassRegistry::ClassOf(const Asset& asset) const {
    auto name = assetNames.find(std::type_index(typeid(asset)));
    return name != assetNames.end() ? FindAsset(name->second) : nullptr;
}

}  // namespace host
