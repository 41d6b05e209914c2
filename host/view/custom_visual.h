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

    // `now` is the frame's game time. A visual of several meshes (a figure) gives each of them
    // `figure`, a number no other visual of the frame has, so that figures of the same meshes
    // may be drawn together.
    virtual void Draw(double now, RenderFrame& frame, std::uint32_t figure) = 0;
};

}  // namespace host
