/*
 * Registers the gameplay screen so that scene data can name it.
 */
#include "framework/ui/gameplay_ui_screen.h"

LAPIDARY_REGISTER_COMPONENT(Ravlo::GameplayUIScreen, "GameplayUIScreen")
