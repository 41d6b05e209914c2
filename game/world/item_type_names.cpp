/*
 * Turns an item kind into text through the framework's enum name lookup.
 */
#include "game/world/item_type_names.h"

#include "framework/utilities/framework_extensions.h"

std::string ToString(ItemType type) {
    return Ravlo::FrameworkExtensions::GetName(type);
}
