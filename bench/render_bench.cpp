/*
 * Times the renderer on an empty frame and on a crowded synthetic scene, drawing to a shared
 * offscreen window. Both benchmarks go through DrawFrames, which times each frame by hand, feeds
 * that time to the benchmark library when given a state, and returns the median. The full-scene
 * run also takes an empty-frame baseline, so its cost can be read as a ratio as well as in
 * milliseconds.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "host/platform/gl/renderer.h"
#include "host/platform/sdl_window.h"
#include "host/render/projection.h"

namespace {

// One offscreen window and renderer for every benchmark here (a context is costly to make).
struct Gpu {
    // Declared before the renderer so that it is destroyed after it: members are torn down in
    // reverse order.
    std::unique_ptr<host::SdlWindow> window;
    std::unique_ptr<host::Renderer> renderer;
    std::string error;
};

Gpu& SharedGpu() {
    // The lambda runs once, on the first call. A failure is kept too: later callers get the same
    // null renderer and error text, with no second attempt.
    static Gpu gpu = [] {
        Gpu made;
        // The last argument 0 leaves a driver already set in the environment in place.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        made.window = host::SdlWindow::Create("lapidary bench", 540, 960, &made.error);
        if (!made.window) {
            return made;
        }
        made.renderer = std::make_unique<host::Renderer>();
        if (!made.renderer->Init(&made.error)) {
            // Dropping the half-made renderer lets callers test one pointer for either failure,
            // window or renderer.
            made.renderer.reset();
        }
        return made;
    }();
    return gpu;
}

// A faceted lump of `sides` around y, a few hundred triangles at most: the size of the game's
// item and station meshes.
host::MeshData Lump(int sides, glm::vec3 color) {
    host::MeshData mesh;
    const int rings = 4;
    auto point = [&](int ring, int side) {
        const float v = static_cast<float>(ring) / rings;
        const float angle = 6.2831853f * static_cast<float>(side) / static_cast<float>(sides);
        // Clamping v keeps the end rings from shrinking to a point: at v = 0 the radius is about
        // 0.03, so the quads there keep some area.
        const float radius = 0.2f * std::sin(3.14159265f * std::clamp(v, 0.05f, 0.95f));
        return glm::vec3(std::cos(angle) * radius, v * 0.35f, std::sin(angle) * radius);
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int side = 0; side < sides; ++side) {
            const glm::vec3 a = point(ring, side);
            const glm::vec3 b = point(ring, side + 1);
            const glm::vec3 c = point(ring + 1, side + 1);
            const glm::vec3 d = point(ring + 1, side);
            // Each quad has its own four vertices, so the whole face shares one normal and looks
            // flat. Taking c - a before b - a points it outward, and the tiny offset keeps
            // normalize from dividing by zero if the cross product vanishes.
            const glm::vec3 normal = glm::normalize(glm::cross(c - a, b - a) + glm::vec3(1e-6f));
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            const glm::vec4 shade(color * (0.85f + 0.15f * static_cast<float>(side % 2)), 1.0f);
            for (const glm::vec3& p : {a, b, c, d}) {
                mesh.vertices.push_back({p, normal, shade});
            }
            for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
                mesh.indices.push_back(base + i);
            }
        }
    }
    // Matches the shape made above: the widest ring, at v = 0.5, has radius 0.2, and the top is at
    // 0.35. Change these together with the formula in point.
    mesh.boundsMin = {-0.2f, 0.0f, -0.2f};
    mesh.boundsMax = {0.2f, 0.35f, 0.2f};
    return mesh;
}

host::CameraView GameCamera() {
    host::CameraView camera;
    camera.position = {0.0f, 14.0f, -12.0f};
    // The direction adds up to (0, -14, 18), so from (0, 14, -12) the camera looks at the ground
    // point (0, 0, 6).
    camera.rotation = host::LookRotation(glm::vec3(0.0f, -14.0f, 12.0f) + glm::vec3(0, 0, 6));
    camera.fovYDegrees = 50.0f;
    return camera;
}

// The busiest the workshop gets: ~1500 placed meshes of 40 kinds, their shadows, a few
// sparkle bursts and a full HUD.
struct FullScene {
    // Instances in the frame point into this vector, so it must be complete before the first
    // address is taken and must not grow afterwards. A copied FullScene would still point at the
    // original's meshes.
    std::vector<host::MeshData> meshes;
    host::RenderFrame frame;

    FullScene() {
        for (int kind = 0; kind < 40; ++kind) {
            const float hue = static_cast<float>(kind) / 40.0f;
            meshes.push_back(
                Lump(6 + kind % 12, glm::vec3(0.5f + 0.5f * std::sin(hue * 6.28f),
                                              0.5f + 0.5f * std::sin(hue * 6.28f + 2.1f),
                                              0.5f + 0.5f * std::sin(hue * 6.28f + 4.2f))));
        }
        frame.camera = GameCamera();
        frame.clearColor = {0.93f, 0.86f, 0.8f, 1.0f};
        for (int i = 0; i < 1500; ++i) {
            host::MeshInstance instance;
            instance.mesh = &meshes[static_cast<std::size_t>(i % 40)];
            // Three layers of 50 by 10: i = 749 gives column 49, layer 1, row 4, hence (12, 0.36,
            // 6). The layer step of 0.36 just clears the 0.35 mesh height.
            const glm::vec3 at(static_cast<float>(i % 50) * 0.5f - 12.5f,
                               static_cast<float>(i / 500) * 0.36f,
                               static_cast<float>(i / 50 % 10) * 2.5f - 4.0f);
            instance.model = glm::translate(glm::mat4(1.0f), at);
            frame.meshes.push_back(instance);
        }
        for (int i = 0; i < 40; ++i) {
            frame.sparkles.push_back({glm::vec3(static_cast<float>(i % 8) - 4.0f, 1.0f, 0.0f),
                                      glm::vec4(1.0f, 0.9f, 0.5f, 1.0f),
                                      0.02f * static_cast<float>(i), 1.0f, i % 4});
        }
        for (int i = 0; i < 50; ++i) {
            // Five columns and ten rows of 80-pixel cells end at x = 500 and y = 910, inside the
            // 540 by 960 window. The remainder of i by 3 picks a plain quad, a radial one or text.
            const glm::vec2 at(static_cast<float>(i % 5) * 100.0f + 20.0f,
                               static_cast<float>(i / 5) * 90.0f + 20.0f);
            if (i % 3 == 2) {
                host::UiText text;
                text.text = std::to_string(i * 37);
                text.anchor = at + glm::vec2(40.0f);
                text.pixelSize = 28.0f;
                text.outline = true;
                frame.ui.push_back({text});
                continue;
            }
            host::UiQuad quad;
            quad.min = at;
            quad.max = at + glm::vec2(80.0f);
            quad.color = {1.0f, 1.0f, 1.0f, 0.85f};
            quad.cornerRadius = 14.0f;
            if (i % 3 == 1) {
                quad.fill = host::UiFill::Radial;
                quad.fillAmount = 0.6f;
                quad.ringThickness = 10.0f;
            }
            frame.ui.push_back({quad});
        }
    }
};

// With a state, the library decides how many frames run and the frames argument is ignored;
// without one, exactly that many are drawn. The caller's vector is cleared first and left sorted.
double DrawFrames(host::Renderer& renderer, const host::RenderFrame& frame, glm::ivec2 drawable,
                  benchmark::State* state, int frames, std::vector<double>& times) {
    times.clear();
    auto run = [&] {
        const auto start = std::chrono::steady_clock::now();
        renderer.Draw(frame, drawable, 1.0f);
        // Finish comes before the second clock reading, so its time counts towards the frame.
        renderer.Finish();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
        return took.count();
    };
    if (state) {
        for (auto _ : *state) {
            state->SetIterationTime(run());
        }
    } else {
        for (int i = 0; i < frames; ++i) {
            run();
        }
    }
    std::sort(times.begin(), times.end());
    // For an even count this is the upper of the two middle values: with 100 frames, the 51st
    // smallest.
    return times.empty() ? 0.0 : times[times.size() / 2];
}

void BM_RenderEmptyFrame(benchmark::State& state) {
    Gpu& gpu = SharedGpu();
    if (!gpu.renderer) {
        state.SkipWithError(gpu.error.c_str());
        return;
    }
    host::RenderFrame frame;
    std::vector<double> times;
    const double median =
        DrawFrames(*gpu.renderer, frame, gpu.window->DrawableSize(), &state, 0, times);
    state.counters["median_ms"] = median * 1000.0;
}
BENCHMARK(BM_RenderEmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RenderFullScene(benchmark::State& state) {
    Gpu& gpu = SharedGpu();
    if (!gpu.renderer) {
        state.SkipWithError(gpu.error.c_str());
        return;
    }
    const FullScene scene;
    const glm::ivec2 drawable = gpu.window->DrawableSize();
    std::vector<double> times;
    // Warm up: uploads and glyph baking happen once, not per frame.
    DrawFrames(*gpu.renderer, scene.frame, drawable, nullptr, 3, times);
    // The baseline is taken outside the state's loop, so it adds nothing to the reported time, and
    // before the timed draws, so the stats read below follow full-scene frames.
    const double empty =
        DrawFrames(*gpu.renderer, host::RenderFrame{}, drawable, nullptr, 100, times);
    const double median = DrawFrames(*gpu.renderer, scene.frame, drawable, &state, 0, times);
    const host::RenderStats& stats = gpu.renderer->Stats();
    state.counters["median_ms"] = median * 1000.0;
    state.counters["empty_median_ms"] = empty * 1000.0;
    state.counters["x_empty"] = empty > 0.0 ? median / empty : 0.0;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}
// UseManualTime makes the library use the times passed to SetIterationTime in place of its own
// clock.
BENCHMARK(BM_RenderFullScene)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
