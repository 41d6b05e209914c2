/*
 * Keeps the view module's set of canvases in step with each canvas being enabled or disabled, and
 * registers four UI component types under their text names.
 */
#include "host/app/engine.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_canvas.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_label.h"
#include "host/view/view_module.h"

namespace host {

void UiCanvas::OnEnable() {
    GetEngine().Views().Canvases().Add(*this);
}

void UiCanvas::OnDisable() {
    GetEngine().Views().Canvases().Remove(*this);
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::UiCanvas, "UiCanvas")
LAPIDARY_REGISTER_COMPONENT(host::UiImage, "UiImage")
LAPIDARY_REGISTER_COMPONENT(host::UiLabel, "UiLabel")
LAPIDARY_REGISTER_COMPONENT(host::UiButton, "UiButton")
