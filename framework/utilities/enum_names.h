#pragma once
#include "framework/data/e_gamestate.h"
#include "framework/data/item_type.h"
#include "framework/data/resource_type.h"
#include "host/scene/enum_names.h"

namespace Ravlo {

// The member names of an enumeration; each enumeration names its members next to its
// declaration (LAPIDARY_ENUM_NAMES), which is where scene data reads them too.
template <class T>
using EnumNames = host::EnumNames<T>;

}  // namespace Ravlo
