/*
 * Registers the progress template's component under the name "ProgressUIComponent".
 */
#include "game/indicators/progress_ui_component.h"

LAPIDARY_REGISTER_COMPONENT(ProgressUIComponent, "ProgressUIComponent")
