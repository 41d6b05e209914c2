#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace host {

// A node description kept as data, instantiated as often as needed (items, customers, UI).
struct Template {
    std::string name;
    std::string file;
    nlohmann::ordered_json root;
};

// How components and records refer to a template; empty when the scene sets none.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<const Template> target) : target(std::move(target)) {}
    const Template* Get() const { return target.get(); }
    explicit operator bool() const { return target != nullptr; }
    const std::string& Name() const;
    bool operator==(const TemplateRef& other) const { return target == other.target; }

private:
    std::shared_ptr<const Template> target;
};

}  // namespace host
