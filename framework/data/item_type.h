#pragma once
#include <cstdint>

// Every kind of item; saved and set in data as its number (no member has the value 0).
enum class ItemType : std::int32_t {
    None = 1,
    Stone = 2,
    Gold = 3,
    Silver = 4,
    Diamond = 5,
    Ring = 6,
    RingJewelry = 7,
    EarringsJewelry = 8,
    EarringsBase = 9,
    CrownJewelry = 10,
    NecklaceJewelry = 11,
    CrownBase = 12,
    NecklaceBase = 13,
    Stone_2 = 14,
    Diamond_2 = 15,
    RingJewelry_2 = 16,
    EarringsJewelry_2 = 17,
};
