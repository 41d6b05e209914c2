#pragma once
#include "game/world/indicator_follow.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_rect.h"

class TableComponent;

// Shows a table's slot label ("x2") on the screen over its own world point. The label is a UI
// element on a world node (its own canvas), so it is placed after the camera has moved for
// the frame; it shows only over an open table and while the point is in front of the camera.
class TableLabelFollow : public host::Component {
public:
    static void Describe(host::Fields<TableLabelFollow>&) {}

    void Start() override;
    void LateUpdate() override;

private:
    // Found once: every label moves every frame, and lookups would cost more than the move.
    host::ComponentRef<host::UiLabel> label;
    host::ComponentRef<host::UiRect> rect;
    host::ComponentRef<TableComponent> table;
    IndicatorFollow follow;
    IndicatorFollow::Rest rest;
};
