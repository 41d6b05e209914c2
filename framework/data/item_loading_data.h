#pragma once
#include <string>

#include "framework/data/item_type.h"
#include "host/scene/field_codec.h"

// The template and icon of one item kind, set in the scene.
struct ItemLoadingData {
    ItemType Type = ItemType::None;
    host::TemplateRef Prefab;
    std::string Icon;

    static void Describe(host::Fields<ItemLoadingData>& fields) {
        fields.Add("Type", &ItemLoadingData::Type);
        fields.Add("Prefab", &ItemLoadingData::Prefab);
        fields.Add("Icon", &ItemLoadingData::Icon);
    }
};
