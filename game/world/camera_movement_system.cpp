#include "world/camera_movement_system.h"

#include <algorithm>
#include <cmath>

#include "host/app/engine.h"
#include "host/view/camera.h"

void CameraMovementSystem::OnInit() {
    if (game == nullptr) {
        return;
    }
    host::Node* cameraNode = mainCam.Get();
    game->cameraTransform = mainCam;
    game->camera = cameraNode != nullptr ? cameraNode->GetComponent<host::Camera>() : nullptr;
    if (host::Camera* camera = game->camera.Get()) {
        camera->fieldOfView = fieldOfView;
    }
    // Read once: a later speed upgrade leaves the camera's pace as it was.
    speed = game->playerSpeed / cameraSlowdown;
    startPosition = cameraNode != nullptr ? cameraNode->Position() : glm::vec3(0);
    target = game->player;
}

void CameraMovementSystem::OnFixedUpdate() {
    host::Node* cameraNode = mainCam.Get();
    const host::Node* followed = target.Get();
    if (cameraNode == nullptr || followed == nullptr) {
        return;
    }
    const glm::vec3 current = cameraNode->Position();
    const glm::vec3 goal = followed->Position();
    const glm::vec3 desired(goal.x + startPosition.x, current.y, goal.z + startPosition.z);
    float factor = speed * GetEngine().Time().fixedDeltaTime;
    // A zero slowdown in the scene gives an endless speed: the camera then keeps up at once.
    factor = std::isnan(factor) ? 0.0f : std::clamp(factor, 0.0f, 1.0f);
    cameraNode->SetPosition(current + (desired - current) * factor);
}

LAPIDARY_REGISTER_COMPONENT(CameraMovementSystem, "CameraMovementSystem")
