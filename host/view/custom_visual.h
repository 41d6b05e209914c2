#pragma once
#include "host/render/render_frame.h"
#include "host/scene/component.h"

namespace host {

// Something the game draws itself, because no mesh key says what it looks like: its posed
// characters. The frame builder asks each live one, after the plain visuals, to add its meshes
// and shadows to the frame.
class CustomVisual : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // `now` is the frame's game time.
    virtual void Draw(double now, RenderFrame& frame) = 0;
};

}  // namespace host
