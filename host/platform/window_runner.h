#pragma once
#include <chrono>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

class Engine;
class FrameLoop;
struct MeshData;
class Renderer;
class SdlWindow;

// What the program asks of the window (from its command line).
struct WindowOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    glm::vec4 safeArea{0};  // insets: top, right, bottom, left
    bool overlay = false;
    bool profile = false;
    std::string camera;
    std::filesystem::path screenshot;
    // Screenshots and scripted runs repeat exactly: they run on the fixed frame time.
    bool fixedTime = false;
    std::filesystem::path bakedIcons;  // the folder of the baked icon atlas
};

// Runs the engine in a window: input from the window, one engine frame per displayed frame,
// the scene and UI drawn, the developer overlay on F1, F11 for fullscreen, Ctrl+Q or the
// window's close button to quit. Minimising stops the game clock; it resumes without a jump.
// Frames are paced to the display's rate, with at most two in flight on the GPU. The frame loop
// says when the run ends (a limit, the script's end); with --screenshot the last frame is saved
// as a PNG.
class WindowRunner {
public:
    // Opens the window and its renderer before anything touches the data folder, so a machine
    // with no display stops at once. nullptr and `error` when there is no window to be had.
    static std::unique_ptr<WindowRunner> Open(const WindowOptions& options,
                                              const std::filesystem::path& fontFile,
                                              std::string* error);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Runs the loop's frames in the window until one ends the run, the window is closed or the
    // program is asked to stop; returns the exit code.
    int Run(Engine& engine, const WindowOptions& options, FrameLoop& loop);

    // Writes the desktop icon at every size as <dir>/<n>x<n>/apps/lapidary.png, and the page's
    // icons (DesktopIcon::kWebIcons) in <dir>/web.
    bool WriteIcons(const std::filesystem::path& dir, std::string* error);
    // The icon atlas for the library's meshes, baked into `folder`; false with `error`.
    bool BakeIcons(const std::filesystem::path& folder, std::string* error);

private:
    WindowRunner() = default;
    bool WriteWebIcons(const MeshData& mesh, const std::filesystem::path& folder,
                       std::string* error);
    // Declared in this order so the renderer, which uses the window's context, goes first.
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::chrono::steady_clock::time_point openedAt;  // the start of the --profile's first frame
    // When each step from opening the window to showing the first frame ended, for --profile.
    std::vector<std::pair<const char*, std::chrono::steady_clock::time_point>> startSteps;
    void StartStepDone(const char* step) {
        startSteps.emplace_back(step, std::chrono::steady_clock::now());
    }
};

}  // namespace host
