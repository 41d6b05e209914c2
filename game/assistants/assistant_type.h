/*
 * Names the three kinds of assistant and ties each value to its text.
 */
#pragma once
#include "host/scene/enum_names.h"

enum class AssistantType : int { Loader = 0, Assembler = 1, Seller = 2 };

LAPIDARY_ENUM_NAMES(AssistantType, {AssistantType::Loader, "Loader"},
                    {AssistantType::Assembler, "Assembler"}, {AssistantType::Seller, "Seller"})
