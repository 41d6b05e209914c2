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
    // Start where the follow settles, rather than gliding into the areas on the first steps.
    if (const host::Node* followed = target.Get(); followed != nullptr && cameraNode != nullptr) {
        cameraNode->SetPosition(Goal(followed->Position(), startPosition.y));
    }
}

void CameraMovementSystem::OnFixedUpdate() {
    host::Node* cameraNode = mainCam.Get();
    const host::Node* followed = target.Get();
    if (cameraNode == nullptr || followed == nullptr) {
        return;
    }
    const glm::vec3 current = cameraNode->Position();
    const glm::vec3 desired = Goal(followed->Position(), current.y);
    float factor = speed * GetEngine().Time().fixedDeltaTime;
    // A zero slowdown in the scene gives an endless speed: the camera then keeps up at once.
    factor = std::isnan(factor) ? 0.0f : std::clamp(factor, 0.0f, 1.0f);
    cameraNode->SetPosition(current + (desired - current) * factor);
}

glm::vec3 CameraMovementSystem::Goal(glm::vec3 followed, float height) const {
    const glm::vec2 held = CameraFollowArea::Clamp(followAreas, glm::vec2(followed.x, followed.z));
    return glm::vec3(held.x + startPosition.x, height, held.y + startPosition.z);
}

LAPIDARY_REGISTER_COMPONENT(CameraMovementSystem, "CameraMovementSystem")
