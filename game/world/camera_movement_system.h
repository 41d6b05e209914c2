#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "framework/systems/game_system.h"
#include "framework/systems/i_fixed_updating.h"
#include "framework/systems/i_initing.h"
#include "game/world/camera_follow_area.h"
#include "game/world/game_data.h"
#include "game/world/purchase_signal.h"
#include "host/routines/routine.h"
#include "host/signals/signal_subscription.h"

// Publishes the main camera and, every physics step, eases it after the player at the offset
// of its starting place, a little slower than the player runs; the followed point is held
// inside the scene's follow areas, so the view keeps to the floor.
//
// On a phone the floor is framed between the interface's top strip and the bottom of the safe
// area: the pitch and the field of view are fitted so that the floor `frameFar` ahead of the
// followed point shows just below the top strip (`hud`) and the floor `frameNear` behind it
// meets the safe bottom edge, whatever the screen's shape. The heading never changes, so the
// joystick's directions keep their meaning on the floor.
//
// Something bought that opens out of sight (hall 2's room) gets a short look: the camera goes
// there, stays a moment, and comes back to the player.
class CameraMovementSystem : public Ravlo::GameSystem,
                             public Ravlo::IIniting,
                             public Ravlo::IFixedUpdating {
public:
    void OnInit() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

    static void Describe(host::Fields<CameraMovementSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("cameraSlowdown", &CameraMovementSystem::cameraSlowdown);
        fields.Add("fieldOfView", &CameraMovementSystem::fieldOfView);
        fields.Add("mainCam", &CameraMovementSystem::mainCam);
        fields.Add("followAreas", &CameraMovementSystem::followAreas);
        fields.Add("frameFar", &CameraMovementSystem::frameFar);
        fields.Add("frameNear", &CameraMovementSystem::frameNear);
        fields.Add("hud", &CameraMovementSystem::hud);
        fields.Add("hudMargin", &CameraMovementSystem::hudMargin);
        fields.Add("beatTime", &CameraMovementSystem::beatTime);
        fields.Add("beatSpeed", &CameraMovementSystem::beatSpeed);
    }

    // Where the camera heads for: the followed point, held in the areas, plus the offset.
    glm::vec3 Goal(glm::vec3 followed, float height) const;

    struct Framing {
        float pitchDegrees = 0;
        float fieldOfViewDegrees = 0;
    };
    // The pitch and vertical field of view that show a floor line seen `farDepression`
    // degrees below the horizon at `top` and one seen `nearDepression` below it at `bottom`,
    // both in the screen's -1 (top edge) .. 1 (bottom edge); nothing when no view can.
    static std::optional<Framing> Fit(float farDepression, float nearDepression, float top,
                                      float bottom);
    // Fits the camera to the present screen (the system does so itself when it changes).
    void FrameView();
    // The place the camera is showing instead of the player's, while a look lasts.
    const std::optional<glm::vec3>& BeatPoint() const { return beatPoint; }

    float cameraSlowdown = 1.2f;
    float fieldOfView = 40;  // vertical, degrees
    host::NodeRef mainCam;
    std::vector<CameraFollowArea> followAreas;
    // Floor lines along the camera's heading from the followed point: metres ahead (negative
    // behind) and the height seen there. Both zero: the authored pitch and field of view.
    glm::vec2 frameFar{0};
    glm::vec2 frameNear{0};
    std::vector<host::NodeRef> hud;  // interface elements at the top the floor stays under
    float hudMargin = 8;             // window pixels between them and the floor
    float beatTime = 1.8f;           // seconds a look at a new opening lasts, there and back
    float beatSpeed = 3;             // how much faster than the follow the look travels
    host::NodeRef target;
    float speed = 0;
    glm::vec3 startPosition{0};  // the follow offset

private:
    void Purchased(const host::NodeRef& bought);
    bool InSight(glm::vec3 point) const;
    host::Routine Beat(glm::vec3 point);
    // The screen the view was last framed for: size, then safe area.
    glm::vec4 framedFor{-1};
    glm::vec4 framedSafe{-1};
    std::optional<glm::vec3> beatPoint;
    int looks = 0;
    int resizeListener = 0;
    host::SignalSubscription<PurchaseSignal> purchases;
};
