/*
 * Start stores the main camera and the node's authored local position; each LateUpdate then turns
 * the node parallel to the camera's view and rebuilds its position from that stored place.
 */
#include "game/world/camera_billboard.h"

#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "host/view/camera.h"

void CameraBillboard::Start() {
    const host::Camera* camera = host::Camera::Main(GetScene());
    mainCam = camera != nullptr ? &camera->GetNode() : nullptr;
    localStartPosition = GetNode().LocalPosition();
}

void CameraBillboard::LateUpdate() {
    const host::Node* camera = mainCam.Get();
    if (camera == nullptr) {
        return;
    }
    host::Node& self = GetNode();
    self.LookAt(self.Position() + camera->Forward(), camera->Up());
    if (!billboardX || !billboardY || !billboardZ) {
        const glm::vec3 euler = self.EulerAngles();
        self.SetEulerAngles(glm::vec3(billboardX ? euler.x : 0, billboardY ? euler.y : 0,
                                      billboardZ ? euler.z : 0));
    }
    // Going back to the stored place first keeps the one-unit step along Forward from adding up
    // frame after frame.
    self.SetLocalPosition(localStartPosition);
    self.SetPosition(self.Position() + self.Forward());
}

LAPIDARY_REGISTER_COMPONENT(CameraBillboard, "CameraBillboard")
