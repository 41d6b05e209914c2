#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "framework/systems/game_system.h"
#include "framework/systems/i_fixed_updating.h"
#include "framework/systems/i_initing.h"
#include "world/camera_follow_area.h"

// Publishes the main camera and, every physics step, eases it after the player at the offset
// of its starting place, a little slower than the player runs; the followed point is held
// inside the scene's follow areas, so the view keeps to the floor.
class CameraMovementSystem : public Ravlo::GameSystem,
                             public Ravlo::IIniting,
                             public Ravlo::IFixedUpdating {
public:
    void OnInit() override;
    void OnFixedUpdate() override;

    static void Describe(host::Fields<CameraMovementSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("cameraSlowdown", &CameraMovementSystem::cameraSlowdown);
        fields.Add("fieldOfView", &CameraMovementSystem::fieldOfView);
        fields.Add("mainCam", &CameraMovementSystem::mainCam);
        fields.Add("followAreas", &CameraMovementSystem::followAreas);
    }

    // Where the camera heads for: the followed point, held in the areas, plus the offset.
    glm::vec3 Goal(glm::vec3 followed, float height) const;

    float cameraSlowdown = 1.2f;
    float fieldOfView = 40;  // vertical, degrees
    host::NodeRef mainCam;
    std::vector<CameraFollowArea> followAreas;
    host::NodeRef target;
    float speed = 0;
    glm::vec3 startPosition{0};  // the follow offset
};
