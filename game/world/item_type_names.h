#pragma once
#include <string>

#include "framework/data/item_type.h"

// The member name of a kind ("Stone_2"); a value outside the enumeration reads as its number.
std::string ToString(ItemType type);
