#pragma once
#include <functional>
#include <optional>

#include "host/render/render_frame.h"
#include "host/ui/ui_rect.h"

namespace host {

class Engine;
class Node;

// Turns what the scene says (nodes with visuals, characters posed by their animators, sparkle
// bursts, UI canvases, the floating joystick) into one RenderFrame. It knows no GL: the same
// frame can be checked headless.
class FrameBuilder {
public:
    struct Options {
        std::optional<CameraView> cameraOverride;  // e.g. the overview of the halls
        bool debugShapes = false;  // colliders, trigger volumes, the walkable mesh, agent paths
    };
    // How UI pictures of items ("icon:Gold") become atlas indices.
    using IconLookup = std::function<int(const MeshData*)>;

    static RenderFrame Build(Engine& engine, const Options& options, const IconLookup& icons);
    // The camera the frame uses: the override, else the main camera, else a default.
    static CameraView ViewOf(Engine& engine, const Options& options);
    // Looks down on both halls from high above (for showing the whole floor).
    static CameraView Overview(Engine& engine);

private:
    static void AddWorld(Engine& engine, RenderFrame& frame);
    static void AddUi(Engine& engine, RenderFrame& frame, const IconLookup& icons);
    // `parentArea`: the parent element's rectangle and `parentScale` its scale; null for an
    // element at the top of its tree.
    static void AddUiNode(Engine& engine, const Node& node, const UiRect::Rect* parentArea,
                          glm::vec2 parentScale, RenderFrame& frame, const IconLookup& icons);
    static void AddDebugShapes(Engine& engine, RenderFrame& frame);
};

}  // namespace host
