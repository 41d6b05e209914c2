#pragma once
#include <string>

#include "framework/saving/json_fields.h"

namespace Ravlo {

// One hired assistant: the scene names of its post and of the post's parent.
struct AssistantSaveData {
    std::string buildingName;
    std::string assistantName;

    static void Describe(JsonFields<AssistantSaveData>& fields) {
        fields.Add("buildingName", &AssistantSaveData::buildingName);
        fields.Add("assistantName", &AssistantSaveData::assistantName);
    }
};

}  // namespace Ravlo
