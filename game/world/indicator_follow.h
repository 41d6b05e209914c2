#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "host/scene/node_ref.h"

namespace host {
class Camera;
class UiRect;
class Engine;
class TemplateRef;
class Node;
class Scene;
}  // namespace host

// What bubbles and progress indicators share: parking a new one off screen, projecting its
// target with the scene's main camera, and easing it towards that point frame by frame.
class IndicatorFollow {
public:
    // What an indicator's place on the screen follows from: the view and the target's world
    // position. Equal keys give the same place.
    struct ViewKey {
        const host::Camera* camera = nullptr;
        std::uint64_t pose = 0;  // the camera node's transform version
        float fieldOfView = 0;
        glm::vec2 screenSize{0};
        bool operator==(const ViewKey& other) const {
            return camera == other.camera && pose == other.pose &&
                   fieldOfView == other.fieldOfView && screenSize == other.screenSize;
        }
    };
    // An indicator at rest on its point, with what put it there: the view, and the target's
    // world position (or, for a node placing itself, its own transform version). `settled` is
    // cleared by anything else that moves it (a new size, a new scale).
    struct Rest {
        bool settled = false;
        ViewKey view;
        glm::vec3 world{0};
        glm::vec2 point{0};
        std::uint64_t pose = 0;
        bool Holds(const ViewKey& key, glm::vec3 at) const {
            return settled && at == world && key == view;
        }
        bool Holds(const ViewKey& key, std::uint64_t version) const {
            return settled && version == pose && key == view;
        }
    };
    static ViewKey KeyOf(const host::Camera* camera, glm::vec2 screenSize);
    // Closer than this to its point an easing indicator is put on it and counts as at rest.
    static constexpr float restDistance = 0.05f;

    // The main camera's projection, made once for a frame's walk over many indicators.
    class Projector {
    public:
        Projector(const host::Camera* camera, glm::vec2 screenSize);
        // As Project: nothing without a camera or at and behind its eye plane.
        std::optional<glm::vec2> operator()(glm::vec3 world) const;

    private:
        bool usable = false;
        glm::mat4 viewProjection{1};
        glm::vec2 screenSize{0};
    };

    // The rectangle and scale of the element indicators hang in (a screen's content node),
    // found once for every indicator that shares that parent.
    class ParentFrame {
    public:
        // Where the node's pivot is on the screen, as ScreenPoint, and the scale it is drawn
        // at; the parent's rectangle is worked out again only for another parent.
        glm::vec2 PivotOf(const host::UiRect& rect, glm::vec2 screenSize);
        glm::vec2 ScaleOf(const host::UiRect& rect) const;
        // The parent's own scale, as found by the last PivotOf (never zero).
        glm::vec2 ParentScale() const { return glm::max(glm::abs(scale), glm::vec2(1e-6f)); }

    private:
        bool known = false;
        bool inElement = false;
        const host::Node* parent = nullptr;
        glm::vec2 origin{0};
        glm::vec2 extent{0};
        glm::vec2 scale{1};
    };

    // Far outside any view, where a new indicator waits for its first frame.
    static constexpr glm::vec2 parkingPoint{10000, 10000};

    // The first active main camera of the scene. It is kept between frames (a scene walk per
    // frame would cost more than all the indicators) and looked up again once it is gone,
    // switched off or no longer the main one.
    const host::Camera* MainCamera(const host::Scene& scene);

    // The screen point of a world point; nothing without a camera or behind it.
    static std::optional<glm::vec2> Project(const host::Camera* camera, glm::vec3 world);
    // The share of the way an indicator moves this frame: speed x frame time, within [0, 1].
    static float Share(float speed, float frameTime);
    // Where the node's pivot is on the screen (nodes without a UiRect: the origin).
    static glm::vec2 ScreenPoint(const host::Node& node, glm::vec2 screenSize);
    static void Park(host::Node& node, glm::vec2 screenSize);
    // A new indicator from its template under the screen's node, parked until its first
    // frame; a template that cannot be built stops the game with the loader's message.
    static host::Node* Spawn(host::Engine& engine, const host::TemplateRef& prefab,
                             host::Node& parent);
    // A node that is gone or already destroyed this frame (it is freed at the frame's end).
    static bool IsGone(const host::NodeRef& node);

private:
    host::ComponentRef<host::Camera> camera;
};
