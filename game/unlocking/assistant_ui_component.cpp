/*
 * Registers the hire panel's parts component by name; its accessors are inline.
 */
#include "game/unlocking/assistant_ui_component.h"

LAPIDARY_REGISTER_COMPONENT(AssistantUIComponent, "AssistantUIComponent")
