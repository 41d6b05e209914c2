/*
 * Defines the upgrade kinds and the text name for each.
 */
#pragma once
#include "host/scene/enum_names.h"

enum class UpgradeType : int { Player = 0 };

LAPIDARY_ENUM_NAMES(UpgradeType, {UpgradeType::Player, "Player"})
