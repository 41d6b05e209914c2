#pragma once
#include <cstdint>

namespace host {

// What the last Renderer::Draw cost, for the overlay and for budgets in tests.
struct RenderStats {
    int glCalls = 0;          // every GL call the frame made
    int stateCalls = 0;       // of which calls that set state
    int stateCallsSaved = 0;  // state calls not made: the value was set already
    int drawCalls = 0;        // every glDraw* call of the frame
    int meshDrawCalls = 0;    // of which instanced mesh draws (one per distinct mesh)
    int instances = 0;        // mesh instances drawn
    int culledInstances = 0;  // mesh instances left out as wholly outside the view
    std::int64_t triangles = 0;
    int shadowBlobs = 0;
    int uiItems = 0;
    // Fragments that passed the depth test over the target's pixels, from the driver's sample
    // counter: of the last frame measured (see Renderer::MeasureFragments), -1 where the driver
    // has no such counter (WebGL) or nothing was measured yet.
    double fragmentsPerPixel = -1;
};

}  // namespace host
