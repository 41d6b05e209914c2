#pragma once
#include <string>

#include "framework/data/resource_type.h"
#include "host/scene/field_codec.h"
#include "host/ui/ui_label.h"

// Display and template data of one resource kind, set in the scene.
struct ResourceData {
    ResourceType Type = ResourceType::Money;
    host::TemplateRef Prefab;  // the flying object of this kind
    std::string Sprite;
    host::ComponentRef<host::UiLabel> Text;  // shows the balance

    static void Describe(host::Fields<ResourceData>& fields) {
        fields.Add("Type", &ResourceData::Type);
        fields.Add("Prefab", &ResourceData::Prefab);
        fields.Add("Sprite", &ResourceData::Sprite);
        fields.Add("Text", &ResourceData::Text);
    }
};
