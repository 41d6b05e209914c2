#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace host {

class SdlWindow;

// The developer overlay (Dear ImGui on the window's GL context), toggled by the game (F1).
// Panels are callbacks that draw with plain ImGui calls; the frame-time graph is built in.
// Per frame: NewFrame() before the game draws panels or calls ImGui, Render() after the
// scene and before the swap. Destroy it before the window.
class DevOverlay {
public:
    DevOverlay() = default;
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    // Also hooks the window's events, so ImGui sees them and keeps the ones it uses while shown.
    bool Init(SdlWindow& window, std::string* error = nullptr);
    // Feeds one SDL_Event; true when the overlay is shown and wants that event for itself.
    bool HandleEvent(const void* sdlEvent);
    void NewFrame();
    void Render();

    bool Visible() const { return visible; }
    void Toggle() { visible = !visible; }
    void SetVisible(bool value) { visible = value; }

    void PushFrameTime(float ms);
    // Drawn inside a window titled `title`, every frame the overlay is shown.
    void AddPanel(std::string title, std::function<void()> draw);

private:
    static constexpr int kFrameHistory = 240;
    struct Panel {
        std::string title;
        std::function<void()> draw;
    };

    void DrawFrameTimes();
    void MakeCurrent() const;

    SdlWindow* window = nullptr;
    void* context = nullptr;  // ImGuiContext*
    bool visible = false;
    bool frameOpen = false;
    std::array<float, kFrameHistory> frameTimes{};
    int frameCount = 0;
    int nextFrame = 0;
    std::vector<Panel> panels;
};

}  // namespace host
