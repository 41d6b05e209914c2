/*
 * Takes a label's text element off its node, hangs it on the canvas with the highest sort order
 * and keeps it at the screen point of a world position that climbs with age. Start has to run
 * first, since LateUpdate reads the text, camera and birth time it stores. Once the text hangs on
 * the canvas it no longer goes down with the label's node, so OnDestroy removes it.
 */
#include "game/sales/floating_label_component.h"

#include <algorithm>

#include "host/app/engine.h"
#include "host/scene/scene.h"
#include "host/ui/ui_canvas.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"

namespace {

// Far outside any view: where the text waits while its place is behind the camera.
constexpr glm::vec2 kParking{10000, 10000};

host::Node* TopCanvas(const host::Scene& scene) {
    host::UiCanvas* top = nullptr;
    for (host::UiCanvas* canvas : scene.FindComponents<host::UiCanvas>()) {
        // With equal sort orders the later canvas wins: orders 0, 5, 5 pick the third.
        if (top == nullptr || canvas->sortOrder >= top->sortOrder) {
            top = canvas;
        }
    }
    return top != nullptr ? &top->GetNode() : nullptr;
}

}  // namespace

void FloatingLabelComponent::Start() {
    born = GetEngine().Time().time;
    camera = host::Camera::Main(GetScene());
    host::Node* canvas = TopCanvas(GetScene());
    for (const auto& child : GetNode().Children()) {
        if (child->GetComponent<host::UiRect>() != nullptr) {
            text = *child;
            break;
        }
    }
    if (canvas != nullptr && text) {
        text->SetParent(canvas, false);
        LateUpdate();
    }
}

void FloatingLabelComponent::LateUpdate() {
    host::Node* label = text.Get();
    if (label == nullptr) {
        return;
    }
    auto* rect = label->GetComponent<host::UiRect>();
    host::Engine& engine = GetEngine();
    const glm::vec2 screen = engine.Screen().size;
    const float age = static_cast<float>(engine.Time().time - born);
    // With the default fields, a label two seconds old aims 2.4 + 0.8 * 2 = 4.0 units above its
    // node.
    const glm::vec3 place = GetNode().Position() + glm::vec3(0, height + rise * age, 0);
    const host::Camera* view = camera.Get();
    const auto point = view != nullptr ? view->WorldToScreenPoint(place) : std::nullopt;
    rect->SetScreenPosition(point ? *point : kParking, screen);
}

void FloatingLabelComponent::OnDestroy() {
    host::Node* label = text.Get();
    if (label != nullptr && label->Parent() != &GetNode()) {
        GetEngine().Destroy(*label);
    }
}

LAPIDARY_REGISTER_COMPONENT(FloatingLabelComponent, "FloatingLabelComponent")
