#pragma once
#include <cstddef>
#include <vector>

#include "game/world/item_component.h"
#include "host/scene/node.h"
#include "host/scene/node_ref.h"

// A figure's carried stack: a chain of item nodes, item 0 hanging on the figure's stack point
// and item k on item k-1's, listed bottom first. The same edits serve the player's stack
// (GameData.itemList) and the stacks of customers and assistants; only they change the list,
// so the chain and the list cannot drift apart. The figure's stack point is passed in, as the
// figure may be made after its stack.
class CarriedStack {
public:
    using Entries = std::vector<host::ComponentRef<ItemComponent>>;

    int Count() const { return static_cast<int>(entries.size()); }
    bool Empty() const { return entries.empty(); }
    // The item at `index` (0 the bottom), or null past the top or where the item is gone.
    ItemComponent* At(std::size_t index) const;
    // The top entry's item, or null for an empty stack or a top item that is gone.
    ItemComponent* Top() const;
    bool Contains(const ItemComponent& item) const;
    // Bottom first; an entry may refer to an item destroyed by someone else.
    const Entries& All() const { return entries; }
    Entries::const_iterator begin() const { return entries.begin(); }
    Entries::const_iterator end() const { return entries.end(); }

    // Where the next item hangs: the top live item's stack point, or the base of an empty stack.
    host::Node& TopPoint(host::Node& basePoint) const;
    // The same for any list that chains its items this way (a table's finished pile).
    static host::Node& TopPoint(const Entries& items, host::Node& basePoint);

    // Hangs the item on top without moving it in the world and appends it; the caller then
    // flies it home with Extensions::MoveItem. Returns the new count (an item already on the
    // stack stays where it is).
    int Push(host::Node& basePoint, ItemComponent& item);
    // Hands the item at `index` to `destination` (keeping its world pose) and closes the gap:
    // the item above moves onto the one below over 0.5 / runCount seconds, runCount being the
    // stack's count when the caller's taking run began. The caller flies the taken item on.
    // Returns the taken item, or null for an index past the top or an item already gone.
    host::ComponentRef<ItemComponent> Take(host::Node& basePoint, std::size_t index,
                                           host::Node& destination, int runCount);
    // Lifts the top entry off the list and leaves its node where it hangs, for a caller that
    // hangs it elsewhere or destroys it itself; nothing rests on the top item, so no gap opens.
    // Returns the entry (which may be gone), or null for an empty stack.
    host::ComponentRef<ItemComponent> Pop();
    // Forgets every entry and leaves the nodes where they are.
    void Clear() { entries.clear(); }

    // The gap closes this fast for a whole run, whatever its length.
    static constexpr float closeTime = 0.5f;

private:
    // The point an item hangs its successor on; an item without one carries it on its origin.
    static host::Node& PointOf(ItemComponent& item);
    // The hanging point for whatever sits above `index`: the nearest live item below it, or
    // the base.
    static host::Node& PointBelow(const Entries& items, std::size_t index, host::Node& basePoint);

    Entries entries;
};
