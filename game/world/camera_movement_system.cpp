#include "game/world/camera_movement_system.h"

#include <algorithm>
#include <cmath>

#include "framework/ui/safe_area_canvas.h"
#include "host/app/engine.h"
#include "host/navigation_scene/walkable_surface.h"
#include "host/scene/scene.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"

namespace {

constexpr float kDegrees = 57.29578f;

// Where a bought thing stands: the middle of its own floor when it brings one (a hall's
// room, whose node rests at the origin), else its node.
glm::vec3 PlaceOf(host::Node& bought) {
    if (auto* floor = bought.GetComponentInChildren<host::WalkableSurface>(true)) {
        return floor->GetNode().Position();
    }
    return bought.Position();
}

}  // namespace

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
    FrameView();
    purchases.Subscribe(GetEngine().Signals(), *this, &CameraMovementSystem::Purchased);
    // A resized window is framed again before its next picture (after the installer's own
    // fitting, which the framing replaces), not one physics step later.
    resizeListener = GetEngine().ScreenResized().AddListener(
        [ref = host::ComponentRef<CameraMovementSystem>(this)] {
            if (CameraMovementSystem* system = ref.Get()) {
                system->FrameView();
            }
        });
}

void CameraMovementSystem::OnDestroy() {
    GetEngine().ScreenResized().RemoveListener(resizeListener);
}

void CameraMovementSystem::OnFixedUpdate() {
    host::Node* cameraNode = mainCam.Get();
    const host::Node* followed = target.Get();
    if (cameraNode == nullptr || followed == nullptr) {
        return;
    }
    const host::ScreenInfo& screen = GetEngine().Screen();
    if (glm::vec4(screen.size, screen.pixelScale, 0) != framedFor ||
        glm::vec4(screen.safeMin, screen.safeMax) != framedSafe) {
        FrameView();
    }
    const glm::vec3 current = cameraNode->Position();
    glm::vec3 desired = Goal(followed->Position(), current.y);
    float pace = speed;
    if (beatPoint) {
        desired =
            glm::vec3(beatPoint->x + startPosition.x, current.y, beatPoint->z + startPosition.z);
        pace *= beatSpeed;
    }
    float factor = pace * GetEngine().Time().fixedDeltaTime;
    // A zero slowdown in the scene gives an endless speed: the camera then keeps up at once.
    factor = std::isnan(factor) ? 0.0f : std::clamp(factor, 0.0f, 1.0f);
    cameraNode->SetPosition(current + (desired - current) * factor);
}

glm::vec3 CameraMovementSystem::Goal(glm::vec3 followed, float height) const {
    const glm::vec2 held = CameraFollowArea::Clamp(followAreas, glm::vec2(followed.x, followed.z));
    return glm::vec3(held.x + startPosition.x, height, held.y + startPosition.z);
}

std::optional<CameraMovementSystem::Framing> CameraMovementSystem::Fit(float farDepression,
                                                                       float nearDepression,
                                                                       float top, float bottom) {
    if (!(farDepression < nearDepression) || !(top < 0) || !(bottom > 0) || farDepression <= 0 ||
        nearDepression >= 90) {
        return std::nullopt;
    }
    // With the pitch p and half angle a, a line seen d below the horizon shows at
    // tan(d - p) / tan(a) on the screen. The ratio of the two lines' places depends on p alone
    // and falls steadily from 0 to minus infinity as p goes from the far line to the near one.
    const float wanted = top / bottom;
    const auto ratio = [&](float pitch) {
        return std::tan((farDepression - pitch) / kDegrees) /
               std::tan((nearDepression - pitch) / kDegrees);
    };
    float low = farDepression;
    float high = nearDepression;
    for (int i = 0; i < 40; ++i) {
        const float middle = (low + high) * 0.5f;
        (ratio(middle) > wanted ? low : high) = middle;
    }
    const float pitch = (low + high) * 0.5f;
    const float halfAngle = std::atan(std::tan((nearDepression - pitch) / kDegrees) / bottom);
    return Framing{pitch, 2 * halfAngle * kDegrees};
}

void CameraMovementSystem::FrameView() {
    host::Engine& engine = GetEngine();
    const host::ScreenInfo& screen = engine.Screen();
    framedFor = glm::vec4(screen.size, screen.pixelScale, 0);
    framedSafe = glm::vec4(screen.safeMin, screen.safeMax);
    host::Node* cameraNode = mainCam.Get();
    host::Camera* camera =
        cameraNode != nullptr ? cameraNode->GetComponent<host::Camera>() : nullptr;
    if (camera == nullptr || (frameFar == glm::vec2(0) && frameNear == glm::vec2(0)) ||
        screen.size.y <= 0) {
        return;
    }
    // The top strip is where the canvas puts it on this screen: fit the canvas first.
    if (auto* canvas = engine.GetScene().FindComponent<Ravlo::SafeAreaCanvas>()) {
        canvas->FitIfChanged();
    }
    float hudBottom = screen.safeMin.y;
    for (const host::NodeRef& ref : hud) {
        const host::Node* node = ref.Get();
        const host::UiRect* rect = node != nullptr ? node->GetComponent<host::UiRect>() : nullptr;
        if (rect != nullptr) {
            hudBottom = std::max(hudBottom, rect->ScreenRect(screen.size).max.y + hudMargin);
        }
    }
    const glm::vec3 euler = cameraNode->EulerAngles();
    // Distances run along the camera's heading from where it stands over the followed point.
    const glm::vec2 heading(std::sin(euler.y / kDegrees), std::cos(euler.y / kDegrees));
    const float behind = -glm::dot(glm::vec2(startPosition.x, startPosition.z), heading);
    const auto depression = [&](glm::vec2 line) {
        return std::atan2(startPosition.y - line.y, behind + line.x) * kDegrees;
    };
    const float top = hudBottom / screen.size.y * 2 - 1;
    const float bottom = std::min(screen.safeMax.y, screen.size.y) / screen.size.y * 2 - 1;
    const std::optional<Framing> framing =
        Fit(depression(frameFar), depression(frameNear), top, bottom);
    if (!framing) {
        return;
    }
    cameraNode->SetEulerAngles(glm::vec3(framing->pitchDegrees, euler.y, euler.z));
    camera->fieldOfView = framing->fieldOfViewDegrees;
}

void CameraMovementSystem::Purchased(const host::NodeRef& bought) {
    host::Node* node = bought.Get();
    if (node == nullptr || beatTime <= 0) {
        return;
    }
    const glm::vec3 point = PlaceOf(*node);
    if (!InSight(point)) {
        GetEngine().Routines().Start(*this, Beat(point));
    }
}

bool CameraMovementSystem::InSight(glm::vec3 point) const {
    const host::Camera* camera = game != nullptr ? game->camera.Get() : nullptr;
    if (camera == nullptr) {
        return true;
    }
    const host::ScreenInfo& screen = GetEngine().Screen();
    const std::optional<glm::vec2> at = camera->WorldToScreenPoint(point);
    return at && at->x >= screen.safeMin.x && at->y >= screen.safeMin.y &&
           at->x <= screen.safeMax.x && at->y <= screen.safeMax.y;
}

host::Routine CameraMovementSystem::Beat(glm::vec3 point) {
    const int look = ++looks;
    beatPoint = point;
    co_await host::Wait(beatTime * 0.5f);
    // A later opening's look has taken over: it ends that one.
    if (looks == look) {
        beatPoint.reset();
    }
}

LAPIDARY_REGISTER_COMPONENT(CameraMovementSystem, "CameraMovementSystem")
