#pragma once
#include <string>

#include "framework/saving/json_fields.h"

namespace Ravlo {

// What is still to pay for one unlock object, by its scene name.
struct BuildingData {
    std::string Name;
    int Price = 0;  // 0 or less once unlocked

    static void Describe(JsonFields<BuildingData>& fields) {
        fields.Add("Name", &BuildingData::Name);
        fields.Add("Price", &BuildingData::Price);
    }
};

}  // namespace Ravlo
