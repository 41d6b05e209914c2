/*
 * Records the authored vertical angle of each chosen camera, then derives the field of view from
 * that record at start-up and on each screen resize. Start and AddCamera fill the record, Resize
 * applies it, and FittedAngle does the trigonometry. With scaleFOV off neither records anything,
 * so the angles stay as authored.
 */
#include "game/world/camera_installer.h"

#include <algorithm>
#include <cmath>

#include "host/app/engine.h"
#include "host/scene/scene.h"

namespace Ravlo {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;

// Rejects the NaN of 0/0, the infinity of a zero height and the zero of a zero width.
bool Usable(float aspect) {
    return std::isfinite(aspect) && aspect > 0;
}

}  // namespace

void CameraInstaller::Start() {
    if (!scaleFOV) {
        return;
    }
    // A desktop window can be resized at any time (a phone only rotates): fit again then, so a
    // landscape window still shows the whole width of the floor.
    resizeListener =
        GetEngine().ScreenResized().AddListener([ref = host::ComponentRef<CameraInstaller>(this)] {
            if (CameraInstaller* installer = ref.Get()) {
                installer->Resize();
            }
        });
    std::vector<host::Camera*> chosen;
    if (allCameras) {
        chosen = GetScene().FindComponents<host::Camera>();
    } else {
        for (const auto& camera : cameras) {
            if (host::Camera* found = camera.Get()) {
                chosen.push_back(found);
            }
        }
    }
    for (host::Camera* camera : chosen) {
        // A camera listed twice is recorded once.
        if (!Contains(*camera)) {
            fovDictionary.emplace_back(camera, camera->fieldOfView);
        }
    }
    Resize();
}

void CameraInstaller::OnDestroy() {
    GetEngine().ScreenResized().RemoveListener(resizeListener);
}

void CameraInstaller::AddCamera(host::Camera& camera, bool autoResize) {
    // Recording a camera again after a fit would store its fitted angle as the authored one.
    if (!scaleFOV || Contains(camera)) {
        return;
    }
    fovDictionary.emplace_back(&camera, camera.fieldOfView);
    if (autoResize) {
        Resize();
    }
}

float CameraInstaller::ReferenceAspect() const {
    float reference = targetResolution.x / targetResolution.y;
    if (clampAspectRatio) {
        reference = std::max(screenRatioClamp.x, std::min(reference, screenRatioClamp.y));
    }
    return reference;
}

void CameraInstaller::Resize() {
    const glm::vec2 size = GetEngine().Screen().size;
    const float reference = ReferenceAspect();
    const float screen = size.x / size.y;
    // An unset reference or a window without area has no aspect: keep the authored angles
    // rather than handing the cameras a NaN.
    if (!Usable(reference) || !Usable(screen)) {
        return;
    }
    for (const auto& [ref, authored] : fovDictionary) {
        // Fitting starts from the authored angle, not the current one, so repeated resizes do not
        // compound; a camera that is gone is skipped.
        if (host::Camera* camera = ref.Get()) {
            camera->fieldOfView = FittedAngle(authored, reference, screen);
        }
    }
}

// Converts the vertical angle to a horizontal half angle at the reference aspect, then back to a
// vertical angle at the screen's. For 90 degrees, reference 1 and screen 2, the horizontal half is
// 45 and the result 2 * atan(0.5), about 53.1 degrees.
float CameraInstaller::FittedAngle(float authoredDegrees, float referenceAspect,
                                   float screenAspect) {
    const float horizontalHalf =
        std::atan(referenceAspect * std::tan(authoredDegrees * kRadiansPerDegree / 2));
    return 2 * std::atan(std::tan(horizontalHalf) / screenAspect) * kDegreesPerRadian;
}

bool CameraInstaller::Contains(const host::Camera& camera) const {
    for (const auto& entry : fovDictionary) {
        if (entry.first.Get() == &camera) {
            return true;
        }
    }
    return false;
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::CameraInstaller, "CameraInstaller")
