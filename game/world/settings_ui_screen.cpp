/*
 * Makes SettingsUIScreen available as a component under that same name.
 */
#include "game/world/settings_ui_screen.h"

LAPIDARY_REGISTER_COMPONENT(SettingsUIScreen, "SettingsUIScreen")
