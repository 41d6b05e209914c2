#pragma once
#include <cstdint>

namespace host {

// What the last Renderer::Draw cost, for the overlay and for budgets in tests.
struct RenderStats {
    int drawCalls = 0;        // every glDraw* call of the frame
    int meshDrawCalls = 0;    // of which instanced mesh draws (one per distinct mesh)
    int instances = 0;        // mesh instances drawn
    int culledInstances = 0;  // mesh instances left out as wholly outside the view
    std::int64_t triangles = 0;
    int shadowBlobs = 0;
    int uiItems = 0;
};

}  // namespace host
