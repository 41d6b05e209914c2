#pragma once
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"

namespace host {
class Camera;
}

// A label that belongs to a place in the world: its text element (the first child with a UI
// rectangle) is drawn on the scene's canvas where that place, rising slowly, meets the screen.
// The text goes with the label when the label is destroyed.
class FloatingLabelComponent : public host::Component {
public:
    float height = 2.4f;  // above the label's own node
    float rise = 0.8f;    // world units per second

    static void Describe(host::Fields<FloatingLabelComponent>& fields) {
        fields.Add("height", &FloatingLabelComponent::height);
        fields.Add("rise", &FloatingLabelComponent::rise);
    }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    host::NodeRef text;
    // Looked up once: a scene walk every frame would cost more than the label itself.
    host::ComponentRef<host::Camera> camera;
    double born = 0;
};
