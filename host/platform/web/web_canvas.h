#pragma once
#include <emscripten/html5.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace host {

// The page's canvas with its WebGL2 context. The page lays the canvas out (a portrait column
// filling the screen); this keeps its drawing buffer at that size times the device pixel ratio,
// so the game draws one pixel per screen pixel, up to a budget: a ratio-3 phone would otherwise
// fill 3 million pixels a frame, 2.5 times the cost of ratio 1, for detail few eyes can see.
class WebCanvas {
public:
    static constexpr const char* kSelector = "#canvas";
    // Drawing-buffer pixels at most: 390x844 CSS pixels at ratio 2.46 instead of 3.
    static constexpr double kPixelBudget = 2.0e6;

    // Drawing pixels per CSS pixel for a canvas of that CSS size on that display.
    static double PixelRatio(double cssWidth, double cssHeight, double deviceRatio);

    // nullptr and `error` when the browser offers no WebGL2.
    static std::unique_ptr<WebCanvas> Create(std::string* error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Matches the drawing buffer to the canvas's laid-out size; true when that changed.
    bool FitToPage();
    glm::ivec2 DrawableSize() const { return drawable; }
    // The canvas in CSS pixels: the game's window pixels.
    glm::vec2 Size() const { return size; }
    float PixelScale() const { return pixelScale; }
    // The part of the canvas clear of notches and rounded corners (the page's safe-area
    // insets), in CSS pixels from the canvas's top-left corner.
    void SafeArea(glm::vec2& min, glm::vec2& max) const;
    // The tab is in the background (or the phone's screen is off).
    bool Hidden() const;
    std::string DeviceName() const;

    // The browser took the GPU back (a phone short of memory, a driver reset): nothing can be
    // drawn until it hands the canvas a fresh context, with nothing of the old one in it.
    bool Lost() const { return lost; }
    // True once after the context came back: whatever was made with the old one is gone.
    bool TakeRestored();

private:
    WebCanvas() = default;
    static EM_BOOL OnLost(int type, const void* reserved, void* self);
    static EM_BOOL OnRestored(int type, const void* reserved, void* self);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool lost = false;
    bool restored = false;
    glm::ivec2 drawable{0};
    glm::vec2 size{0.0f};
    float pixelScale = 1.0f;
};

}  // namespace host
