#pragma once
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/view/camera.h"

namespace Ravlo {

// Fits the cameras' field of view to the window once at start-up, so that the horizontal
// extent of a reference resolution stays in view on narrow and wide windows alike.
class CameraInstaller : public host::Component {
public:
    int StartOrder() const override { return 10; }
    void Start() override;
    void OnDestroy() override;

    void Resize();
    // For cameras made later: remembers its authored angle and, if asked, fits it at once.
    void AddCamera(host::Camera& camera, bool autoResize);
    // The angle that keeps the reference's horizontal extent on a screen of that aspect.
    static float FittedAngle(float authoredDegrees, float referenceAspect, float screenAspect);

    static void Describe(host::Fields<CameraInstaller>& fields) {
        fields.Add("scaleFOV", &CameraInstaller::scaleFOV);
        fields.Add("allCameras", &CameraInstaller::allCameras);
        fields.Add("clampAspectRatio", &CameraInstaller::clampAspectRatio);
        fields.Add("cameras", &CameraInstaller::cameras);
        fields.Add("targetResolution", &CameraInstaller::targetResolution);
        fields.Add("screenRatioClamp", &CameraInstaller::screenRatioClamp);
    }

    bool scaleFOV = false;
    bool allCameras = false;
    bool clampAspectRatio = false;
    std::vector<host::ComponentRef<host::Camera>> cameras;
    glm::vec2 targetResolution{0, 0};
    glm::vec2 screenRatioClamp{0, 1};
    // Each camera's authored vertical angle, in the order the cameras were found.
    std::vector<std::pair<host::ComponentRef<host::Camera>, float>> fovDictionary;

private:
    bool Contains(const host::Camera& camera) const;
    float ReferenceAspect() const;
    int resizeListener = 0;
};

}  // namespace Ravlo
