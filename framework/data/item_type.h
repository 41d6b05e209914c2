/*
 * Fixes the number of each item kind and pairs it with its text name.
 */
#pragma once
#include <cstdint>

#include "host/scene/enum_names.h"

// Every kind of item; saved as its number, set in data by name or number (no member has the
// value 0).
enum class ItemType : std::int32_t {
    // Since None is 1, a zero-initialised ItemType equals no member, not even None; a field has to
    // be set to None explicitly.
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
    // A kind of its own: 14 does not compare equal to Stone, which is 2.
    Stone_2 = 14,
    Diamond_2 = 15,
    RingJewelry_2 = 16,
    EarringsJewelry_2 = 17,
};

// The pairs are not derived from the enum, so a new member needs an entry here too.
LAPIDARY_ENUM_NAMES(
    ItemType, {ItemType::None, "None"}, {ItemType::Stone, "Stone"}, {ItemType::Gold, "Gold"},
    {ItemType::Silver, "Silver"}, {ItemType::Diamond, "Diamond"}, {ItemType::Ring, "Ring"},
    {ItemType::RingJewelry, "RingJewelry"}, {ItemType::EarringsJewelry, "EarringsJewelry"},
    {ItemType::EarringsBase, "EarringsBase"}, {ItemType::CrownJewelry, "CrownJewelry"},
    {ItemType::NecklaceJewelry, "NecklaceJewelry"}, {ItemType::CrownBase, "CrownBase"},
    {ItemType::NecklaceBase, "NecklaceBase"}, {ItemType::Stone_2, "Stone_2"},
    {ItemType::Diamond_2, "Diamond_2"}, {ItemType::RingJewelry_2, "RingJewelry_2"},
    {ItemType::EarringsJewelry_2, "EarringsJewelry_2"})
