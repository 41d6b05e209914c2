/*
 * Holds one saved balance and ties it to its JSON keys.
 */
#pragma once
#include "framework/data/resource_type.h"
#include "framework/saving/json_fields.h"

namespace Ravlo {

// The balance of one resource kind.
struct ResourceAmountData {
    ResourceType Type = ResourceType::Money;
    // PlayerDataRange::Clamp raises a loaded negative amount to 0.
    int Amount = 0;

    static void Describe(JsonFields<ResourceAmountData>& fields) {
        fields.Add("Type", &ResourceAmountData::Type);
        fields.Add("Amount", &ResourceAmountData::Amount);
    }
};

}  // namespace Ravlo
