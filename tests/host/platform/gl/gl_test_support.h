#pragma once
// Shared by the tests that need a real GL context: an offscreen window with a renderer, and a
// few hand-made meshes so the tests do not depend on the game's art.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/platform/gl/renderer.h"
#include "host/platform/sdl_window.h"

namespace host::render_test {

inline std::unique_ptr<SdlWindow> OpenOffscreenWindow(int w, int h, std::string* error) {
    // No X server in CI: Mesa's software rasteriser through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return SdlWindow::Create("lapidary test", w, h, error);
}

// A unit cube centred on (0, 0.5, 0), one colour, flat normals.
inline MeshData Cube(glm::vec4 color, float size = 1.0f) {
    MeshData mesh;
    const glm::vec3 normals[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                 {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const glm::vec2 c :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            const glm::vec3 p =
                (n + u * c.x + v * c.y) * (0.5f * size) + glm::vec3(0, 0.5f * size, 0);
            mesh.vertices.push_back({p, n, color});
        }
        for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh.indices.push_back(base + i);
        }
    }
    mesh.boundsMin = {-0.5f * size, 0, -0.5f * size};
    mesh.boundsMax = {0.5f * size, size, 0.5f * size};
    return mesh;
}

// Pixels (RGBA, as Renderer::ReadPixels gives them) whose colour differs by more than
// `tolerance` in a channel: a copy placed on the processor and one placed on the GPU may put an
// edge pixel either way, and another driver rounds otherwise.
inline int PixelsApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                       int tolerance = 3) {
    int apart = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++apart;
                break;
            }
        }
    }
    return apart;
}

class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        std::string error;
        window = OpenOffscreenWindow(kWidth, kHeight, &error);
        if (!window) {
            GTEST_SKIP() << "no GL context can be made here: " << error;
        }
        renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(renderer->Init(&error)) << error;
        RenderLook look = renderer->Look();
        look.vignette = 0;  // tests read exact colours
        renderer->SetLook(look);
    }

    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    glm::ivec2 Drawable() const { return window->DrawableSize(); }

    // A camera 10 m behind the origin looking at it, level.
    static CameraView Camera() {
        CameraView camera;
        camera.position = {0, 0.5f, -10};
        return camera;
    }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace host::render_test
