#pragma once
#include <cstddef>
#include <vector>

#include "host/scene/node.h"
#include "host/scene/node_ref.h"
#include "world/item_component.h"

// A figure's carried stack: a chain of item nodes, item 0 hanging on the figure's stack point
// and item k on item k-1's, listed bottom first. The same two edits serve the player's stack
// (GameData.itemList) and the stacks of customers and assistants.
class CarriedStack {
public:
    using Stack = std::vector<host::ComponentRef<ItemComponent>>;

    // Where the next item hangs: the top item's stack point, or the base of an empty stack.
    static host::Node& TopPoint(const Stack& stack, host::Node& basePoint);
    // Hangs the item on top without moving it in the world and appends it; the caller then
    // flies it home with Extensions::MoveItem. Returns the new count (an item already on the
    // stack stays where it is).
    static int Put(Stack& stack, host::Node& basePoint, ItemComponent& item);
    // Hands the item at `index` to `destination` (keeping its world pose) and closes the gap:
    // the item above moves onto the one below over 0.5 / runCount seconds, runCount being the
    // stack's count when the caller's taking run began. The caller flies the taken item on.
    // Returns the taken item, or null for an index past the top or an item already gone.
    static host::ComponentRef<ItemComponent> Take(Stack& stack, host::Node& basePoint,
                                                  std::size_t index, host::Node& destination,
                                                  int runCount);

    // The gap closes this fast for a whole run, whatever its length.
    static constexpr float closeTime = 0.5f;

private:
    // The point an item hangs its successor on; an item without one carries it on its origin.
    static host::Node& PointOf(ItemComponent& item);
    // The hanging point for whatever sits above `index`: the nearest live item below it, or
    // the base.
    static host::Node& PointBelow(const Stack& stack, std::size_t index, host::Node& basePoint);
};
