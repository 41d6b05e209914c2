#include "production/table_label_follow.h"

#include "host/app/engine.h"
#include "host/scene/node.h"
#include "production/table_component.h"

void TableLabelFollow::Start() {
    host::Node& node = GetNode();
    label = node.GetComponent<host::UiLabel>();
    rect = node.GetComponent<host::UiRect>();
    table = node.GetComponentInParent<TableComponent>();
}

void TableLabelFollow::LateUpdate() {
    host::UiLabel* text = label.Get();
    host::UiRect* area = rect.Get();
    if (text == nullptr || area == nullptr) {
        return;
    }
    const TableComponent* owner = table.Get();
    const bool open = owner == nullptr || owner->GetStatus();
    const auto point =
        open ? IndicatorFollow::Project(follow.MainCamera(GetScene()), GetNode().Position())
             : std::nullopt;
    if (text->Enabled() != point.has_value()) {
        text->SetEnabled(point.has_value());
    }
    if (point) {
        area->SetScreenPosition(*point, GetEngine().Screen().size);
    }
}

LAPIDARY_REGISTER_COMPONENT(TableLabelFollow, "TableLabelFollow")
