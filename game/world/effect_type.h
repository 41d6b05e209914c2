/*
 * Lists the effect kinds and registers a text name for each. The numbers double as positions in a
 * template list, so renumbering a kind would pick another template.
 */
#pragma once
#include "host/scene/enum_names.h"

enum class EffectType : int {
    ItemProcessing = 0,
    JewelryProduction = 1,
    JewelryCreate = 2,
    Unlock = 3
};

LAPIDARY_ENUM_NAMES(EffectType, {EffectType::ItemProcessing, "ItemProcessing"},
                    {EffectType::JewelryProduction, "JewelryProduction"},
                    {EffectType::JewelryCreate, "JewelryCreate"}, {EffectType::Unlock, "Unlock"})
