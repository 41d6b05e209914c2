/*
 * Turns world points into screen points for indicators and works out how far they move each frame.
 * The usual path is MainCamera, then a Projector built from it for the frame's targets, with
 * ParentFrame giving the indicators' present places. Project and ScreenPoint do the same work for
 * a single point or node. Only the camera reference is kept by IndicatorFollow itself; the other
 * helpers are static or hold their own state.
 */
#include "game/world/indicator_follow.h"

#include <algorithm>
#include <cmath>

#include "host/app/engine.h"
#include "host/render/projection.h"
#include "host/scene/node.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"

const host::Camera* IndicatorFollow::MainCamera(const host::Scene& scene) {
    const host::Camera* kept = camera.Get();
    // The null test comes first because the others read the camera. A failed search may store
    // null, so the next call searches again.
    if (kept == nullptr || !kept->isMain || !kept->IsActiveAndEnabled() ||
        kept->GetNode().IsDestroyed()) {
        camera = host::Camera::Main(scene);
    }
    return camera.Get();
}

IndicatorFollow::Projector::Projector(const host::Camera* camera, glm::vec2 screenSize)
    : screenSize(screenSize) {
    // An empty screen leaves the projector unusable, which also avoids dividing by a zero height
    // below.
    if (camera == nullptr || screenSize.x <= 0 || screenSize.y <= 0) {
        return;
    }
    const host::CameraView view = camera->View();
    viewProjection =
        host::ProjectionMatrix(view, screenSize.x / screenSize.y) * host::ViewMatrix(view);
    usable = true;
}

std::optional<glm::vec2> IndicatorFollow::Projector::operator()(glm::vec3 world) const {
    if (!usable) {
        return std::nullopt;
    }
    return host::WorldToScreen(viewProjection, screenSize, world);
}

// The cached rectangle is keyed by the parent alone, not by screenSize, so one ParentFrame serves
// only while the screen size and the parent's rectangle stay the same.
glm::vec2 IndicatorFollow::ParentFrame::PivotOf(const host::UiRect& rect, glm::vec2 screenSize) {
    // A stretched element has no single anchor point; it takes the general way.
    if (rect.stretch) {
        return ScreenPoint(rect.GetNode(), screenSize);
    }
    const host::Node* own = rect.GetNode().Parent();
    // `known` separates "nothing looked up yet" from a parent that is really null.
    if (!known || own != parent) {
        known = true;
        parent = own;
        const auto* parentRect = own != nullptr ? own->GetComponent<host::UiRect>() : nullptr;
        inElement = parentRect != nullptr;
        if (inElement) {
            const host::UiRect::Rect area = parentRect->ScreenRect(screenSize);
            origin = area.min;
            extent = area.max - area.min;
            scale = parentRect->ScreenScale();
        } else {
            origin = glm::vec2(0);
            extent = screenSize;
            scale = glm::vec2(1);
        }
    }
    // The pivot lands on the anchor point moved by the offsets, whatever the element's size.
    const glm::vec2 moved =
        inElement ? glm::vec2(rect.GetNode().LocalPosition()) * scale : glm::vec2(0);
    // With origin (100, 50), extent (400, 200), anchor (0.5, 0.5), position (10, 0), scale 2 and
    // no local offset, the pivot is at (320, 150).
    return origin + extent * rect.anchor + rect.position * scale + moved;
}

// Relies on the scale left by PivotOf, so call that first for a rect under the same parent; a
// stretched rect does not update it.
glm::vec2 IndicatorFollow::ParentFrame::ScaleOf(const host::UiRect& rect) const {
    return scale * glm::vec2(rect.GetNode().LocalScale());
}

IndicatorFollow::ViewKey IndicatorFollow::KeyOf(const host::Camera* camera, glm::vec2 screenSize) {
    ViewKey key;
    key.camera = camera;
    key.screenSize = screenSize;
    // Without a camera, pose and field of view stay 0, so keys differ only by screen size.
    if (camera != nullptr) {
        key.pose = camera->GetNode().TransformVersion();
        key.fieldOfView = camera->fieldOfView;
    }
    return key;
}

std::optional<glm::vec2> IndicatorFollow::Project(const host::Camera* camera, glm::vec3 world) {
    if (camera == nullptr) {
        return std::nullopt;
    }
    return camera->WorldToScreenPoint(world);
}

// Speed 10 at 0.02 s moves a fifth of the way; at 0.5 s the product 5 is capped to 1, so a slow
// frame lands on the point instead of overshooting.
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
    // A pivot of 0.5 in an area from 100 to 300 gives 200.
    return area.min + (area.max - area.min) * rect->pivot;
}

// A node without a UiRect stays where it is.
void IndicatorFollow::Park(host::Node& node, glm::vec2 screenSize) {
    if (auto* rect = node.GetComponent<host::UiRect>()) {
        rect->SetScreenPosition(parkingPoint, screenSize);
    }
}

bool IndicatorFollow::IsGone(const host::NodeRef& node) {
    const host::Node* alive = node.Get();
    return alive == nullptr || alive->IsDestroyed();
}

host::Node* IndicatorFollow::Spawn(host::Engine& engine, const host::TemplateRef& prefab,
                                   host::Node& parent) {
    const host::Instantiated node = engine.TryInstantiate(prefab, &parent);
    if (!node) {
        return nullptr;
    }
    // Parked before it is returned, so the caller never gets an indicator still at its template's
    // position.
    Park(*node, engine.Screen().size);
    return &*node;
}
