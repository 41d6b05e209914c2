#pragma once
#include <glm/glm.hpp>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace Ravlo {

// Lays the interface out inside the screen's safe area (clear of a notch and a home bar) and
// scales it with the screen: the screens are drawn for `referenceResolution`, and the canvas
// grows or shrinks so that the reference fits the safe area in both directions. A 360 px wide
// phone thus sees the same panels as a 540 px one, only smaller, never cut at its edges.
class SafeAreaCanvas : public host::Component {
public:
    void Awake() override;
    void Update() override;
    // Lays the canvas out again if the safe area moved since it last did.
    void FitIfChanged();

    static void Describe(host::Fields<SafeAreaCanvas>& fields) {
        fields.Add("referenceResolution", &SafeAreaCanvas::referenceResolution);
        fields.Add("minScale", &SafeAreaCanvas::minScale);
        fields.Add("maxScale", &SafeAreaCanvas::maxScale);
    }

    // The scale for a safe area of this size.
    float ScaleFor(glm::vec2 safeSize) const;

    glm::vec2 referenceResolution{540, 960};
    float minScale = 0.5f;
    float maxScale = 2.5f;

private:
    void Fit();
    glm::vec2 fittedMin{-1};
    glm::vec2 fittedMax{-1};
    glm::vec2 fittedSize{-1};
};

}  // namespace Ravlo
