#pragma once
#include <glm/glm.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/utilities/enum_names.h"
#include "host/core/random.h"
#include "host/scene/scene.h"

namespace Ravlo {

class FrameworkExtensions {
public:
    // The field if it is set, else the first active component of class T in the scene.
    template <class T>
    static T* FindOrUse(const host::Scene& scene, T* field) {
        return field != nullptr ? field : scene.FindComponent<T>();
    }

    // The member name of value; a value that names no member reads as its number.
    template <class T>
    static std::string GetName(T value) {
        static_assert(std::is_enum_v<T>);
        for (const auto& [member, name] : EnumNames<T>::Members()) {
            if (member == value) {
                return name;
            }
        }
        return std::to_string(static_cast<long long>(value));
    }

    template <class T>
    static std::vector<std::string> GetNames(const std::vector<T>& values) {
        std::vector<std::string> names;
        names.reserve(values.size());
        for (const T& value : values) {
            names.push_back(GetName(value));
        }
        return names;
    }

    // A uniform random float between range.x and range.y.
    static float FromMinMax(host::Random& random, glm::vec2 range) {
        return random.Range(range.x, range.y);
    }
};

}  // namespace Ravlo
