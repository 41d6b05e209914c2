/*
 * Registers the hire panels' parent screen, which adds no behaviour itself.
 */
#include "game/unlocking/assistant_ui_screen.h"

LAPIDARY_REGISTER_COMPONENT(Ravlo::AssistantUIScreen, "AssistantUIScreen")
