#pragma once
#include "host/scene/enum_names.h"

// The `visibility` most components carry: what the scene editor shows of them. It has no
// effect when the game runs.
enum class InspectorType : int { User = 0, Developer = 1, Debug = 2 };

LAPIDARY_ENUM_NAMES(InspectorType, {InspectorType::User, "User"},
                    {InspectorType::Developer, "Developer"}, {InspectorType::Debug, "Debug"})
