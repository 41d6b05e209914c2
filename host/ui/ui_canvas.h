#pragma once
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

// The root of a tree of UI elements drawn over the scene; higher orders draw on top.
class UiCanvas : public Component {
public:
    int sortOrder = 0;
    static void Describe(Fields<UiCanvas>& fields) {
        fields.Add("sortOrder", &UiCanvas::sortOrder);
    }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace host
