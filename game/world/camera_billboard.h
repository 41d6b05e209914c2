#pragma once
#include <glm/glm.hpp>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

// Keeps a world object facing the camera, one unit in front of its authored place. It runs in
// the late pass, after the camera has moved for the frame.
class CameraBillboard : public host::Component {
public:
    void Start() override;
    void LateUpdate() override;

    static void Describe(host::Fields<CameraBillboard>& fields) {
        fields.Add("billboardX", &CameraBillboard::billboardX);
        fields.Add("billboardY", &CameraBillboard::billboardY);
        fields.Add("billboardZ", &CameraBillboard::billboardZ);
    }

    // Which Euler components of the camera's orientation the object keeps.
    bool billboardX = false;
    bool billboardY = false;
    bool billboardZ = false;
    glm::vec3 localStartPosition{0};
    host::NodeRef mainCam;
};
