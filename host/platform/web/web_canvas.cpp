#include "host/platform/web/web_canvas.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "host/platform/gl/gl_api.h"

namespace host {
namespace {

// env(safe-area-inset-*) is only readable through layout: a fixed, invisible probe padded by
// the insets reports them as its computed padding.
// clang-format off
EM_JS(void, lapidary_safe_area, (const char* selector, float* out), {
    let probe = document.getElementById("lapidary-safe-area");
    if (!probe) {
        // Built on the first call and found by its id afterwards, so repeated calls share one
        // element.
        probe = document.createElement("div");
        probe.id = "lapidary-safe-area";
        probe.style.cssText =
            "position:fixed;top:0;left:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
            "env(safe-area-inset-bottom) env(safe-area-inset-left)";
        // Computed padding exists only for an element that is in the document.
        document.body.appendChild(probe);
    }
    const style = getComputedStyle(probe);
    const canvas = document.querySelector(UTF8ToString(selector));
    const rect = canvas ? canvas.getBoundingClientRect()
                        : {left : 0, top : 0, right : innerWidth, bottom : innerHeight};
    const top = parseFloat(style.paddingTop) || 0;
    const right = parseFloat(style.paddingRight) || 0;
    const bottom = parseFloat(style.paddingBottom) || 0;
    const left = parseFloat(style.paddingLeft) || 0;
    // The insets are measured from the viewport's edges; the canvas may sit inside them.
    HEAPF32[(out >> 2) + 0] = Math.max(0, left - rect.left);
    HEAPF32[(out >> 2) + 1] = Math.max(0, top - rect.top);
    HEAPF32[(out >> 2) + 2] = Math.max(0, rect.right - (innerWidth - right));
    HEAPF32[(out >> 2) + 3] = Math.max(0, rect.bottom - (innerHeight - bottom));
});
// clang-format on

// What draws, asked of a throwaway canvas: a context's attributes are fixed once it exists.
// The page asked already when it checked for WebGL2.
// clang-format off
EM_JS(int, lapidary_software_rendering, (), {
    if (Module.lapidaryGpu) {
        return Module.lapidaryGpu.software ? 1 : 0;
    }
    const probe = document.createElement("canvas").getContext("webgl2");
    if (!probe) {
        return 0;
    }
    const info = probe.getExtension("WEBGL_debug_renderer_info");
    const name = String(probe.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : probe.RENDERER));
    const lose = probe.getExtension("WEBGL_lose_context");
    if (lose) {
        lose.loseContext();
    }
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});
// clang-format on

}  // namespace

double WebCanvas::PixelRatio(double cssWidth, double cssHeight, double deviceRatio) {
    const double ratio = std::max(1.0, deviceRatio);
    const double area = cssWidth * cssHeight;
    if (area <= 0 || area * ratio * ratio <= kPixelBudget) {
        return ratio;
    }
    // Never coarser than one drawing pixel per CSS pixel: a huge desktop window may exceed the
    // budget, and a blurry game would be worse than a slower one there.
    return std::max(1.0, std::sqrt(kPixelBudget / area));
}

std::unique_ptr<WebCanvas> WebCanvas::Create(std::string* error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    // As on the desktop: where the processor draws every pixel (SwiftShader, llvmpipe),
    // multisampling costs more than the frame budget has to give.
    attributes.antialias = lapidary_software_rendering() ? EM_FALSE : EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    // The renderer needs nothing beyond WebGL2 itself, and turning on every extension the
    // browser offers costs the start over ten milliseconds of calls.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kSelector, &attributes);
    if (context <= 0) {
        if (error) {
            *error = "this browser offers no WebGL2";
        }
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->context = context;
    canvas->FitToPage();
    emscripten_set_webglcontextlost_callback(kSelector, canvas.get(), EM_TRUE, &WebCanvas::OnLost);
    emscripten_set_webglcontextrestored_callback(kSelector, canvas.get(), EM_TRUE,
                                                 &WebCanvas::OnRestored);
    return canvas;
}

// The callbacks go first, so no late context event can reach a destroyed object.
WebCanvas::~WebCanvas() {
    emscripten_set_webglcontextlost_callback(kSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextrestored_callback(kSelector, nullptr, EM_TRUE, nullptr);
    if (context > 0) {
        emscripten_webgl_destroy_context(context);
    }
}

EM_BOOL WebCanvas::OnLost(int, const void*, void* self) {
    static_cast<WebCanvas*>(self)->lost = true;
    return EM_TRUE;  // kept from the browser's default, which would never give the context back
}

// The handle stays the same, but its GL objects are gone; `restored` stays set until TakeRestored
// reports it.
EM_BOOL WebCanvas::OnRestored(int, const void*, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    canvas->lost = false;
    canvas->restored = true;
    return EM_FALSE;
}

bool WebCanvas::TakeRestored() {
    const bool was = restored;
    restored = false;
    return was;
}

bool WebCanvas::FitToPage() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(kSelector, &cssWidth, &cssHeight);
    const double ratio = PixelRatio(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
    const glm::ivec2 wanted{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                            std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
    const glm::vec2 css{static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
    if (wanted == drawable && css == size) {
        return false;
    }
    emscripten_set_canvas_element_size(kSelector, wanted.x, wanted.y);
    drawable = wanted;
    size = css;
    pixelScale = css.x > 0 ? static_cast<float>(wanted.x) / css.x : 1.0f;
    return true;
}

// With a 390 by 844 canvas filling the viewport and insets of 47 above and 34 below, `min` is (0,
// 47) and `max` is (390, 810).
void WebCanvas::SafeArea(glm::vec2& min, glm::vec2& max) const {
    float insets[4] = {0, 0, 0, 0};  // left, top, right, bottom
    lapidary_safe_area(kSelector, insets);
    min = {insets[0], insets[1]};
    // Insets larger than the canvas give an empty area, never an inverted one.
    max = glm::max(min, size - glm::vec2(insets[2], insets[3]));
}

bool WebCanvas::Hidden() const {
    EmscriptenVisibilityChangeEvent status;
    if (emscripten_get_visibility_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) {
        // An unknown state counts as visible, so the game keeps running.
        return false;
    }
    return status.hidden != 0;
}

std::string WebCanvas::DeviceName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace host
