/*
 * Registers the progress bars' parent screen under the name "ProgressUIScreen".
 */
#include "game/indicators/progress_ui_screen.h"

LAPIDARY_REGISTER_COMPONENT(Ravlo::ProgressUIScreen, "ProgressUIScreen")
