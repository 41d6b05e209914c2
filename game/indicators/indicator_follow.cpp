/*
 * Projects world points to the screen and eases interface nodes towards them. Spawn leaves a new
 * node at the parking point; each later move takes a screen point and a share of the way to it.
 * The camera found last is kept between calls.
 */
#include "indicators/indicator_follow.h"

#include <algorithm>
#include <cmath>

#include "host/app/engine.h"
#include "host/scene/load_error.h"
#include "host/scene/node.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"

const host::Camera* IndicatorFollow::MainCamera(const host::Scene& scene) {
    // The scene is searched again only once the kept camera is gone, disabled or no longer main.
    const host::Camera* kept = camera.Get();
    if (kept == nullptr || !kept->isMain || !kept->IsActiveAndEnabled() ||
        kept->GetNode().IsDestroyed()) {
        camera = host::Camera::Main(scene);
    }
    return camera.Get();
}

std::optional<glm::vec2> IndicatorFollow::Project(const host::Camera* camera, glm::vec3 world) {
    if (camera == nullptr) {
        return std::nullopt;
    }
    return camera->WorldToScreenPoint(world);
}

// At speed 18 a frame of 0.05 s gives 0.9 of the way; one of 0.1 s gives 1.8, cut to 1, so a slow
// frame lands on the point instead of overshooting it.
float IndicatorFollow::Share(float speed, float frameTime) {
    const float share = speed * frameTime;
    // A speed the scene got wrong (NaN) leaves the indicator where it is.
    return std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
}

glm::vec2 IndicatorFollow::ScreenPoint(const host::Node& node, glm::vec2 screenSize) {
    const auto* rect = node.GetComponent<host::UiRect>();
    if (rect == nullptr) {
        return glm::vec2(0);
    }
    // The pivot does not move when a punch scales the rectangle about it.
    const host::UiRect::Rect area = rect->ScreenRect(screenSize);
    return area.min + (area.max - area.min) * rect->pivot;
}

void IndicatorFollow::MoveTowards(host::Node& node, glm::vec2 point, float share,
                                  glm::vec2 screenSize) {
    auto* rect = node.GetComponent<host::UiRect>();
    if (rect == nullptr) {
        return;
    }
    // The pivot moves with the offset from the anchor, so one walk up the parents suffices.
    rect->position += (point - ScreenPoint(node, screenSize)) * share;
}

void IndicatorFollow::Park(host::Node& node, glm::vec2 screenSize) {
    if (auto* rect = node.GetComponent<host::UiRect>()) {
        rect->SetScreenPosition(parkingPoint, screenSize);
    }
}

// A destroyed node can still be reached through its reference, so a null check alone is not
// enough.
bool IndicatorFollow::IsGone(const host::NodeRef& node) {
    const host::Node* alive = node.Get();
    return alive == nullptr || alive->IsDestroyed();
}

// Returns null after reporting a template that fails to load, so callers must check the result.
host::Node* IndicatorFollow::Spawn(host::Engine& engine, const host::TemplateRef& prefab,
                                   host::Node& parent) {
    host::Node* node = nullptr;
    try {
        node = &engine.Instantiate(prefab, &parent);
    } catch (const host::LoadError& error) {
        engine.Fail(error.what());
        return nullptr;
    }
    Park(*node, engine.Screen().size);
    return node;
}
