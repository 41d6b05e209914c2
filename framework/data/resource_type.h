#pragma once
#include <cstdint>

enum class ResourceType : std::int32_t {
    Money = 0,
};
