#pragma once

enum class EffectType : int {
    ItemProcessing = 0,
    JewelryProduction = 1,
    JewelryCreate = 2,
    Unlock = 3
};
