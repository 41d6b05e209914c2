#pragma once
#include <cstdint>

#include "host/scene/enum_names.h"

namespace Ravlo {

// Keys both the game states and the screens: the two main states, then one value per shared
// screen (which may also key a state that runs as a substate of a main state). 0 is no state.
enum class EGamestate : std::int32_t {
    Loading = 1,
    Gameplay = 2,
    BubbleShared = 101,
    ProgressShared = 102,
    ResourceShared = 103,
    UpgradeShared = 104,
    AssistantShared = 105,
    PointerShared = 106,
    DebugShared = 107,
    SettingsShared = 108,
};

}  // namespace Ravlo

LAPIDARY_ENUM_NAMES(Ravlo::EGamestate, {Ravlo::EGamestate::Loading, "Loading"},
                    {Ravlo::EGamestate::Gameplay, "Gameplay"},
                    {Ravlo::EGamestate::BubbleShared, "BubbleShared"},
                    {Ravlo::EGamestate::ProgressShared, "ProgressShared"},
                    {Ravlo::EGamestate::ResourceShared, "ResourceShared"},
                    {Ravlo::EGamestate::UpgradeShared, "UpgradeShared"},
                    {Ravlo::EGamestate::AssistantShared, "AssistantShared"},
                    {Ravlo::EGamestate::PointerShared, "PointerShared"},
                    {Ravlo::EGamestate::DebugShared, "DebugShared"},
                    {Ravlo::EGamestate::SettingsShared, "SettingsShared"})
