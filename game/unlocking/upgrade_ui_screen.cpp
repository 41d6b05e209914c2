/*
 * Registers Ravlo::UpgradeUIScreen under a name without the namespace.
 */
#include "game/unlocking/upgrade_ui_screen.h"

LAPIDARY_REGISTER_COMPONENT(Ravlo::UpgradeUIScreen, "UpgradeUIScreen")
