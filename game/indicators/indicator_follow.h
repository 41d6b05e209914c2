#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "host/scene/node_ref.h"

namespace host {
class Camera;
class Engine;
class TemplateRef;
class Node;
class Scene;
}  // namespace host

// What bubbles and progress indicators share: parking a new one off screen, projecting its
// target with the scene's main camera, and easing it towards that point frame by frame.
class IndicatorFollow {
public:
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
    // current + (point - current) x share.
    static void MoveTowards(host::Node& node, glm::vec2 point, float share, glm::vec2 screenSize);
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
