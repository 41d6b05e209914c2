#pragma once
#include <utility>
#include <vector>

#include "framework/data/e_gamestate.h"
#include "framework/data/item_type.h"
#include "framework/data/resource_type.h"

namespace Ravlo {

// The member names of an enumeration, which C++ cannot list by itself. Specialise it for an
// enumeration to give FrameworkExtensions::GetName its names.
template <class T>
struct EnumNames {
    static const std::vector<std::pair<T, const char*>>& Members() {
        static const std::vector<std::pair<T, const char*>> none;
        return none;
    }
};

template <>
struct EnumNames<EGamestate> {
    static const std::vector<std::pair<EGamestate, const char*>>& Members() {
        static const std::vector<std::pair<EGamestate, const char*>> members = {
            {EGamestate::Loading, "Loading"},
            {EGamestate::Gameplay, "Gameplay"},
            {EGamestate::BubbleShared, "BubbleShared"},
            {EGamestate::ProgressShared, "ProgressShared"},
            {EGamestate::ResourceShared, "ResourceShared"},
            {EGamestate::UpgradeShared, "UpgradeShared"},
            {EGamestate::AssistantShared, "AssistantShared"},
            {EGamestate::PointerShared, "PointerShared"},
            {EGamestate::DebugShared, "DebugShared"},
        };
        return members;
    }
};

template <>
struct EnumNames<ResourceType> {
    static const std::vector<std::pair<ResourceType, const char*>>& Members() {
        static const std::vector<std::pair<ResourceType, const char*>> members = {
            {ResourceType::Money, "Money"},
        };
        return members;
    }
};

template <>
struct EnumNames<ItemType> {
    static const std::vector<std::pair<ItemType, const char*>>& Members() {
        static const std::vector<std::pair<ItemType, const char*>> members = {
            {ItemType::None, "None"},
            {ItemType::Stone, "Stone"},
            {ItemType::Gold, "Gold"},
            {ItemType::Silver, "Silver"},
            {ItemType::Diamond, "Diamond"},
            {ItemType::Ring, "Ring"},
            {ItemType::RingJewelry, "RingJewelry"},
            {ItemType::EarringsJewelry, "EarringsJewelry"},
            {ItemType::EarringsBase, "EarringsBase"},
            {ItemType::CrownJewelry, "CrownJewelry"},
            {ItemType::NecklaceJewelry, "NecklaceJewelry"},
            {ItemType::CrownBase, "CrownBase"},
            {ItemType::NecklaceBase, "NecklaceBase"},
            {ItemType::Stone_2, "Stone_2"},
            {ItemType::Diamond_2, "Diamond_2"},
            {ItemType::RingJewelry_2, "RingJewelry_2"},
            {ItemType::EarringsJewelry_2, "EarringsJewelry_2"},
        };
        return members;
    }
};

}  // namespace Ravlo
