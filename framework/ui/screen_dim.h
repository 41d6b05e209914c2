#pragma once
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace Ravlo {

// Darkens the whole screen behind the panel it belongs to, while that panel is shown. It
// sits first among the panel's children, so it draws under the panel and over the world and
// the interface's strip; it covers the screen whatever the panel's place and size, and fades
// with the panel's pop-in scale rather than growing with it. The image is drawn only while the
// panel is up: nothing of it costs a frame without one.
class ScreenDim : public host::Component {
public:
    void LateUpdate() override;

    static void Describe(host::Fields<ScreenDim>& fields) {
        fields.Add("alpha", &ScreenDim::alpha);
    }

    float alpha = 0.4f;
};

}  // namespace Ravlo
