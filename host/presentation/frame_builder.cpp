/*
 * Turns the engine's state into one RenderFrame, rebuilt from nothing for each call. The camera is
 * settled first, then the world's meshes and effects are gathered, then the interface, and the
 * debug lines last if they are asked for. World items come from the view module's lists, while the
 * interface is walked as a tree, each element laid out within the rectangle and scale its parent
 * hands down. Effects keep no state here: their look follows from the clock and the node's id.
 */
#include "host/presentation/frame_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "host/app/engine.h"
#include "host/input/input_module.h"
#include "host/input/joystick.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/navigation_scene/walkable_surface.h"
#include "host/physics_scene/physics_module.h"
#include "host/render/meshes/mesh_library.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_canvas.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"
#include "host/view/custom_visual.h"
#include "host/view/sparkle_burst.h"
#include "host/view/view_module.h"
#include "host/view/visual.h"

namespace host {
namespace {

// Set exactly where its node's point puts it: not flying in, swaying or growing.
bool Resting(const Node& node) {
    // The absolute value of w is compared because a quaternion and its negative are the same turn;
    // 0.9999 allows about 1.6 degrees. Scale has only a lower bound, so an item still growing
    // fails and one larger than 1 passes.
    constexpr float kNear = 1e-4f;
    const glm::quat rotation = node.LocalRotation();
    return glm::length(node.LocalPosition()) < kNear && std::abs(rotation.w) > 1.0f - kNear &&
           glm::all(glm::greaterThanEqual(node.LocalScale(), glm::vec3(1.0f - kNear)));
}

// A piled item's twin lies on one of its points (its stack point), exactly in place.
bool TwinOnTop(const Node& node, const MeshData* mesh) {
    // Searches exactly two levels down, the node's points and what hangs on them. A turned point
    // is passed over, since a twin lying askew would not cover the faces that are to be left out.
    for (const auto& point : node.Children()) {
        if (!point->ActiveInHierarchy() || std::abs(point->LocalRotation().w) < 1.0f - 1e-4f) {
            continue;
        }
        for (const auto& child : point->Children()) {
            // The twin must show the same mesh and be drawn among the ordinary meshes: a disabled,
            // inactive or overlay one hides nothing.
            const Visual* twin = child->GetComponent<Visual>();
            if (twin != nullptr && twin->Enabled() && child->ActiveInHierarchy() &&
                twin->Mesh() == mesh && !twin->overlay && Resting(*child)) {
                return true;
            }
        }
    }
    return false;
}

// A stable pseudo-random number per (burst, index), so glints do not flicker frame to frame.
float Hash(std::uint64_t seed, int index) {
    // Unsigned arithmetic wraps on overflow, which the mixing relies on. The low 24 bits, which a
    // float holds exactly, are then scaled to 0 through 1, both ends included.
    std::uint64_t x =
        seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index) * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void AddSparkles(const SparkleBurst& burst, double now, RenderFrame& frame) {
    // The subtraction is done in double and only the small result narrowed, so a long-running
    // clock does not make the age coarse.
    const float age = static_cast<float>(now - burst.startTime);
    if (age < 0 || age > burst.lifetime) {
        return;
    }
    const glm::vec3 center = burst.GetNode().Position();
    const std::uint64_t seed = burst.GetNode().InstanceId();
    // Each glint takes three numbers of its own, at i * 3 and the two after it: glint 0 uses 0 to
    // 2, glint 1 uses 3 to 5. Sharing an index would tie a glint's direction to its reach or rise.
    for (int i = 0; i < burst.count; ++i) {
        const float angle = Hash(seed, i * 3) * 6.2831853f;
        const float reach = burst.radius * (0.3f + 0.7f * Hash(seed, i * 3 + 1));
        const float rise = 0.2f + 0.8f * Hash(seed, i * 3 + 2);
        // The floor on the divisor covers a lifetime of zero, which passes the check above when
        // the age is zero too.
        const float t = age / std::max(0.01f, burst.lifetime);
        // Fast at first, then slowing: halfway through its life a glint has covered 0.75 of its
        // way.
        const float spread = 1.0f - (1.0f - t) * (1.0f - t);
        Sparkle sparkle;
        sparkle.position = center + glm::vec3(std::sin(angle) * reach * spread, rise * spread,
                                              std::cos(angle) * reach * spread);
        sparkle.color = burst.color;
        sparkle.age = age;
        sparkle.lifetime = burst.lifetime;
        sparkle.kind = burst.kind;
        frame.sparkles.push_back(sparkle);
    }
}

}  // namespace

// Works out a view from the floors alone, so it also serves as the fallback when the scene has no
// main camera.
CameraView FrameBuilder::Overview(Engine& engine) {
    // Over the middle of the halls' floors (a closed hall's too, so that its opening shows),
    // high enough for all of them on this screen, facing the way the game's camera faces so
    // that the floor reads the same way up.
    glm::vec2 low(-10, -10);
    // These bounds, 20 by 20 around the origin, stand only when neither hall has a floor.
    glm::vec2 high(10, 10);
    bool found = false;
    for (const char* name : {"Hall1", "Hall2"}) {
        Node* hall = engine.GetScene().FindByPath(name);
        auto* floor =
            hall != nullptr ? hall->GetComponentInChildren<WalkableSurface>(true) : nullptr;
        if (floor == nullptr) {
            continue;
        }
        const glm::vec3 at = floor->GetNode().Position();
        // A mirrored node has a negative scale; without the absolute values its low and high
        // corners would change places.
        const glm::vec2 half = floor->size * 0.5f *
                               glm::vec2(glm::abs(floor->GetNode().LossyScale().x),
                                         glm::abs(floor->GetNode().LossyScale().z));
        const glm::vec2 from = glm::vec2(at.x, at.z) - half;
        const glm::vec2 to = glm::vec2(at.x, at.z) + half;
        // The first floor replaces the default bounds instead of joining them, or the default
        // square would widen the view of a smaller floor.
        low = found ? glm::min(low, from) : from;
        high = found ? glm::max(high, to) : to;
        found = true;
    }
    const glm::vec2 middle = (low + high) * 0.5f;
    const glm::vec3 center(middle.x, 0, middle.y);
    const glm::vec2 extent = high - low;
    glm::vec3 facing(0, 0, 1);
    if (const Camera* camera = Camera::Main(engine.GetScene())) {
        const glm::vec3 forward = camera->GetNode().Forward();
        // A camera looking straight down has almost no direction along the ground, and normalising
        // that would divide by nearly zero; the view then faces +z.
        if (glm::length(glm::vec2(forward.x, forward.z)) > 1e-3f) {
            facing = glm::normalize(glm::vec3(forward.x, 0, forward.z));
        }
    }
    CameraView view;
    view.fovYDegrees = 50;
    // The floor's width across the screen has to fit the narrower horizontal view of a
    // portrait screen; its depth fits the vertical view.
    const glm::vec2 screen = engine.Screen().size;
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    // Facing mostly along z puts the floor's x extent across the screen and its z extent up it;
    // facing along x swaps the two.
    const float across = std::abs(facing.z) > std::abs(facing.x) ? extent.x : extent.y;
    const float along = std::abs(facing.z) > std::abs(facing.x) ? extent.y : extent.x;
    const float halfFov = glm::radians(view.fovYDegrees) * 0.5f;
    // Height at which half the extent fills half the view. For the default 20 by 20 on a 540 by
    // 960 screen, the width asks for about 38.1 and the depth for 21.4; the larger, with its
    // margin, gives a height of about 45.9.
    const float fitAcross = across * 0.5f / (std::tan(halfFov) * aspect);
    const float fitAlong = along * 0.5f / std::tan(halfFov);
    // A wide screen is bounded by the depth: seen more from the side, the floor's depth shortens
    // more than its width, so the halls fill more of the screen's width while the far walls
    // stay in view.
    const bool wide = aspect > 1;
    const float height = std::max({fitAcross, fitAlong}) * (wide ? 0.95f : 1.1f) + (wide ? 0 : 4);
    view.position = center - facing * (height * (wide ? 0.6f : 0.2f)) + glm::vec3(0, height, 0);
    // The tilt draws the near side larger: looking a little nearer than the middle keeps the
    // front walls in a view that has no margin to spare.
    const glm::vec3 lookAt = wide ? center - facing * (along * 0.045f) : center;
    const glm::vec3 forward = glm::normalize(lookAt - view.position);
    // The camera stands back from the point it looks at, so forward is not vertical and this cross
    // product does not vanish. Right, up and forward, in that order, form a right-handed basis
    // with +z ahead, as the quaternion conversion needs.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    view.rotation = glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
    view.farPlane = 300;
    return view;
}

CameraView FrameBuilder::ViewOf(Engine& engine, const Options& options) {
    // An override wins over the scene's own camera.
    if (options.cameraOverride) {
        return *options.cameraOverride;
    }
    if (const Camera* camera = Camera::Main(engine.GetScene())) {
        return camera->View();
    }
    return Overview(engine);
}

RenderFrame FrameBuilder::Build(Engine& engine, const Options& options, const IconLookup& icons) {
    RenderFrame frame;
    frame.camera = ViewOf(engine, options);
    frame.clearColor = glm::vec4(0.96f, 0.88f, 0.78f, 1.0f);
    AddWorld(engine, frame);
    AddUi(engine, frame, icons);
    if (options.debugShapes) {
        AddDebugShapes(engine, frame);
    }
    return frame;
}

void FrameBuilder::AddWorld(Engine& engine, RenderFrame& frame) {
    const double now = engine.Time().frameTime;
    ViewModule& views = engine.Views();
    for (const Visual* visual : views.Visuals().Items()) {
        const MeshData* mesh = visual->Mesh();
        if (mesh == nullptr) {
            continue;
        }
        glm::mat4 model = visual->GetNode().LocalToWorld();
        // The scale is multiplied in on the right, so it works along the mesh's own axes before
        // the node's transform.
        if (visual->displayScale != glm::vec3(1)) {
            model = glm::scale(model, visual->displayScale);
        }
        // The shift applies before the scales, so it is in the mesh's own units, the same as the
        // period. With period 2 and scroll -0.5, second 5 gives -2.5, which fmod makes -0.5 and
        // the addition 1.5. Wrapping also keeps the offset small however long the game runs; a
        // mesh with no period is not wrapped.
        if (visual->scroll != 0) {
            const float period = MeshLibrary::ScrollPeriod(visual->mesh);
            float offset = static_cast<float>(now) * visual->scroll;
            if (period > 0) {
                offset = std::fmod(offset, period);
                if (offset < 0) {
                    offset += period;
                }
            }
            model = glm::translate(model, glm::vec3(0, 0, offset));
        }
        // Overlay visuals go to a list of their own and skip the pile check below.
        if (visual->overlay) {
            frame.overlayMeshes.push_back({mesh, model, visual->tint, false});
            continue;
        }
        // In a pile, whatever the bundle above hides is not drawn (most of a pile's faces).
        const MeshData* covered = MeshLibrary::Covered(mesh);
        // The children are searched only for meshes that have a covered form. The search is given
        // the full mesh, as the twin is compared with it before the swap.
        if (covered != nullptr && TwinOnTop(visual->GetNode(), mesh)) {
            mesh = covered;
        }
        // The renderer sizes a shadow from the mesh's footprint.
        frame.meshes.push_back(
            {mesh, model, visual->tint, visual->shadowRadius > 0, visual->GetNode().InstanceId()});
    }
    // Numbers start at 1 and follow the list's order, so a figure's number can change when visuals
    // come or go.
    std::uint32_t figure = 0;
    for (CustomVisual* custom : views.Customs().Items()) {
        custom->Draw(now, frame, ++figure);
    }
    for (const SparkleBurst* burst : views.Sparkles().Items()) {
        AddSparkles(*burst, now, frame);
    }
}

void FrameBuilder::AddUi(Engine& engine, RenderFrame& frame, const IconLookup& icons) {
    std::vector<UiCanvas*> canvasOrder = engine.Views().Canvases().Items();
    // Canvases with equal sortOrder keep the order of the list; an unstable sort could swap them
    // from one frame to the next.
    std::stable_sort(
        canvasOrder.begin(), canvasOrder.end(),
        [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
    for (UiCanvas* canvas : canvasOrder) {
        Node& node = canvas->GetNode();
        const Node* parent = node.Parent();
        // The walk starts at the canvas, not at the root of its tree, so the area and scale a
        // parent element would have handed down are fetched from it here.
        const UiRect* parentRect = parent != nullptr ? parent->GetComponent<UiRect>() : nullptr;
        if (parentRect != nullptr) {
            const UiRect::Rect area = parentRect->ScreenRect(engine.Screen().size);
            AddUiNode(engine, node, &area, parentRect->ScreenScale(), frame, icons);
        } else {
            AddUiNode(engine, node, nullptr, glm::vec2(1), frame, icons);
        }
    }
    // Sticks are added after every canvas. A corner radius of half the side makes each square a
    // circle: a range of 100 gives a base 200 wide and a knob 90 wide.
    for (const Joystick* joystick : engine.Input().Joysticks()) {
        if (!joystick->held) {  // the list holds only enabled joysticks
            continue;
        }
        const float range = joystick->handleRange;
        frame.ui.push_back({UiQuad{joystick->origin - range, joystick->origin + range,
                                   glm::vec4(1, 1, 1, 0.28f), -1, UiFill::None, 1, range, 0}});
        frame.ui.push_back(
            {UiQuad{joystick->handle - range * 0.45f, joystick->handle + range * 0.45f,
                    glm::vec4(1, 1, 1, 0.85f), -1, UiFill::None, 1, range * 0.45f, 0}});
    }
}

void FrameBuilder::AddUiNode(Engine& engine, const Node& node, const UiRect::Rect* parentArea,
                             glm::vec2 parentScale, RenderFrame& frame, const IconLookup& icons) {
    // Returning here leaves out the whole subtree.
    if (!node.ActiveInHierarchy()) {
        return;
    }
    const auto* rect = node.GetComponent<UiRect>();
    UiRect::Rect laidOut;
    glm::vec2 scale(1);
    if (rect != nullptr) {
        laidOut = rect->RectIn(parentArea, parentScale, engine.Screen().size);
        scale = rect->ScaleIn(parentScale, parentArea != nullptr);
        // A pressed button shrinks only this copy, which its own image and label use; children are
        // still laid out in the full rectangle.
        UiRect::Rect area = laidOut;
        const auto* button = node.GetComponent<UiButton>();
        const bool pressed = button != nullptr && button->pressed;
        if (pressed) {
            // Taken off each side: a 200 by 100 button loses 8 and 4 pixels a side and shows as
            // 184 by 92.
            const glm::vec2 inset = (area.max - area.min) * 0.04f;
            area.min += inset;
            area.max -= inset;
        }
        const auto* image = node.GetComponent<UiImage>();
        // The button the keyboard or gamepad would press wears a bright rim.
        if (button != nullptr && button->focused && image != nullptr && image->Enabled()) {
            // The rim follows the interface's scale but stays at least 2.5 pixels wide.
            const float rim = 5 * std::max(scale.x, 0.5f);
            const float smaller = std::min(area.max.x - area.min.x, area.max.y - area.min.y);
            const bool round = image->sprite == "circle" || image->sprite == "coin";
            UiQuad ring;
            ring.min = area.min - rim;
            ring.max = area.max + rim;
            ring.color = glm::vec4(1.0f, 0.8f, 0.16f, 1);
            // Adding the rim to the inner radius keeps the band equally wide around the corners.
            // The ring is a filled shape, so it has to enter the list before the image that goes
            // on top of it.
            ring.cornerRadius = (round ? smaller * 0.5f : image->cornerRadius) + rim;
            frame.ui.push_back({ring});
        }
        if (image != nullptr && image->Enabled()) {
            UiQuad quad;
            quad.min = area.min;
            quad.max = area.max;
            quad.color = pressed ? image->color * glm::vec4(0.8f, 0.8f, 0.8f, 1) : image->color;
            quad.cornerRadius = image->cornerRadius;
            quad.fillAmount = image->fillAmount;
            if (image->fillMethod == FillMethod::Horizontal) {
                quad.fill = UiFill::Horizontal;
            } else if (image->fillMethod == FillMethod::Radial) {
                quad.fill = UiFill::Radial;
            }
            const std::string& sprite = image->sprite;
            const float smaller = std::min(area.max.x - area.min.x, area.max.y - area.min.y);
            // A match at position 0 means the name starts with the prefix. With no lookup given
            // the icon is -1, the value the joystick quads use for having none.
            if (sprite.rfind("icon:", 0) == 0) {
                quad.icon = icons ? icons(engine.Views().IconMesh(sprite)) : -1;
                quad.cornerRadius = 0;
            } else if (sprite == "circle" || sprite == "coin" || sprite == "joystick") {
                // Half the shorter side gives a circle in a square element and a capsule in a long
                // one.
                quad.cornerRadius = smaller * 0.5f;
            } else if (sprite == "ring") {
                quad.cornerRadius = smaller * 0.5f;
                // An element 100 pixels across gets a band of 14; below about 21 pixels the
                // minimum of 3 takes over.
                quad.ringThickness = std::max(3.0f, smaller * 0.14f);
                if (quad.fill == UiFill::None) {
                    quad.fill = UiFill::Radial;
                }
            }
            frame.ui.push_back({quad});
        }
        if (const auto* text = node.GetComponent<UiLabel>();
            text != nullptr && text->Enabled() && !text->text.empty()) {
            UiText label;
            label.text = text->text;
            label.pixelSize = text->fontSize * scale.y;
            label.color = text->color;
            label.pivot = text->alignment;
            // The same alignment picks the point in the area and the point of the text placed on
            // it: (0.5, 0.5) in an area from 100 to 300 anchors the text's middle at 200.
            label.anchor = area.min + (area.max - area.min) * text->alignment;
            label.outline = text->outline;
            frame.ui.push_back({label});
        }
    }
    // Children see this element's rectangle as their parent's, unless it has none.
    for (const auto& child : node.Children()) {
        // Below a node without a rectangle the scale is back at 1 and there is no parent area, the
        // same start a canvas gets when its parent has no rectangle.
        AddUiNode(engine, *child, rect != nullptr ? &laidOut : nullptr, scale, frame, icons);
    }
}

void FrameBuilder::AddDebugShapes(Engine& engine, RenderFrame& frame) {
    auto line = [&](glm::vec3 a, glm::vec3 b) {
        // Points are stored in pairs, two for each line, so both must be added together.
        frame.debugLines.push_back(a);
        frame.debugLines.push_back(b);
    };
    for (const ColliderShape& shape : engine.Physics().World().Shapes()) {
        if (!shape.enabled) {
            continue;
        }
        // Shapes are drawn as flat outlines just above height zero, whatever their own height.
        const glm::vec3 c(shape.center.x, 0.05f, shape.center.z);
        if (shape.box) {
            const glm::quat turn = glm::angleAxis(shape.yaw, glm::vec3(0, 1, 0));
            const glm::vec3 h = shape.halfExtents;
            // The corners run around the box in order, so joining each to the next, and the last
            // to the first, draws its sides and no diagonal.
            const glm::vec3 corners[4] = {
                c + turn * glm::vec3(-h.x, 0, -h.z), c + turn * glm::vec3(h.x, 0, -h.z),
                c + turn * glm::vec3(h.x, 0, h.z), c + turn * glm::vec3(-h.x, 0, h.z)};
            for (int i = 0; i < 4; ++i) {
                line(corners[i], corners[(i + 1) % 4]);
            }
        } else {
            // Sixteen straight pieces stand for the circle; the last ends at a full turn, where
            // the first began.
            for (int i = 0; i < 16; ++i) {
                const float a0 = 6.2831853f * static_cast<float>(i) / 16;
                const float a1 = 6.2831853f * static_cast<float>(i + 1) / 16;
                line(c + shape.radius * glm::vec3(std::sin(a0), 0, std::cos(a0)),
                     c + shape.radius * glm::vec3(std::sin(a1), 0, std::cos(a1)));
            }
        }
    }
    const std::vector<glm::vec3> triangles = engine.Navigation().DebugTriangles();
    // Three points make a triangle; the bound leaves out an incomplete one at the end.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        line(triangles[i], triangles[i + 1]);
        line(triangles[i + 1], triangles[i + 2]);
        line(triangles[i + 2], triangles[i]);
    }
    for (const NavAgent* agent : engine.GetScene().FindComponents<NavAgent>()) {
        // The path is drawn from where the agent stands now, through its corners in turn, so
        // `from` moves on only after its line is added. An agent with no corners adds nothing.
        glm::vec3 from = agent->GetNode().Position();
        for (const glm::vec3& corner : agent->PathCorners()) {
            line(from + glm::vec3(0, 0.1f, 0), corner + glm::vec3(0, 0.1f, 0));
            from = corner;
        }
    }
}

}  // namespace host
