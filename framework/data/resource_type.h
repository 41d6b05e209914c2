/*
 * Numbers the resource kinds; a zero-initialised value is Money.
 */
#pragma once
#include <cstdint>

#include "host/scene/enum_names.h"

enum class ResourceType : std::int32_t {
    Money = 0,
};

LAPIDARY_ENUM_NAMES(ResourceType, {ResourceType::Money, "Money"})
