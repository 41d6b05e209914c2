#pragma once
#include "host/scene/enum_names.h"

// Kinds of bubble; the value is also the index of the kind's template.
enum class BubbleUIType : int {
    Player = 0,
    People = 1,
    Unlock = 2,
    Upgrade = 3,
    UnlockAssistant = 4
};

LAPIDARY_ENUM_NAMES(BubbleUIType, {BubbleUIType::Player, "Player"},
                    {BubbleUIType::People, "People"}, {BubbleUIType::Unlock, "Unlock"},
                    {BubbleUIType::Upgrade, "Upgrade"},
                    {BubbleUIType::UnlockAssistant, "UnlockAssistant"})
