/*
 * Keeps the entry list and the node hierarchy in step: Push parents an item to the top hanging
 * point and appends it, while Take reparents both the taken item and its upper neighbour before
 * erasing the entry. PointBelow serves both, finding the nearest live item under a position. Pop
 * and the list lookups leave the hierarchy alone.
 */
#include "game/world/carried_stack.h"

#include "host/app/engine.h"
#include "host/tween/tween_engine.h"

ItemComponent* CarriedStack::At(std::size_t index) const {
    return index < entries.size() ? entries[index].Get() : nullptr;
}

ItemComponent* CarriedStack::Top() const {
    return entries.empty() ? nullptr : entries.back().Get();
}

bool CarriedStack::Contains(const ItemComponent& item) const {
    for (const auto& entry : entries) {
        if (entry == &item) {
            return true;
        }
    }
    return false;
}

host::Node& CarriedStack::PointOf(ItemComponent& item) {
    host::Node* point = item.StackPoint();
    return point != nullptr ? *point : item.GetNode();
}

host::Node& CarriedStack::PointBelow(const Entries& items, std::size_t index,
                                     host::Node& basePoint) {
    // An entry whose item is gone is skipped, so nothing is hung on a node about to be freed.
    for (std::size_t below = index; below > 0; --below) {
        if (ItemComponent* item = items[below - 1].Get()) {
            return PointOf(*item);
        }
    }
    return basePoint;
}

host::Node& CarriedStack::TopPoint(host::Node& basePoint) const {
    return TopPoint(entries, basePoint);
}

host::Node& CarriedStack::TopPoint(const Entries& items, host::Node& basePoint) {
    return PointBelow(items, items.size(), basePoint);
}

int CarriedStack::Push(host::Node& basePoint, ItemComponent& item) {
    // An item lives in one list at a time; hanging it twice would tie the chain into a loop.
    if (Contains(item)) {
        return Count();
    }
    item.GetNode().SetParent(&TopPoint(basePoint), true);
    entries.emplace_back(item);
    return Count();
}

host::ComponentRef<ItemComponent> CarriedStack::Take(host::Node& basePoint, std::size_t index,
                                                     host::Node& destination, int runCount) {
    if (index >= entries.size()) {
        return nullptr;
    }
    // A copy, because the erase below would leave a reference into the vector pointing at another
    // entry or past the end.
    const host::ComponentRef<ItemComponent> taken = entries[index];
    ItemComponent* item = taken.Get();
    // A destroyed item just loses its entry, and the entries above it move down one index.
    if (item == nullptr) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
        return nullptr;
    }
    item->GetNode().SetParent(&destination, true);
    if (index + 1 < entries.size()) {
        if (ItemComponent* above = entries[index + 1].Get()) {
            host::Node& node = above->GetNode();
            // With a, b, c stacked, taking b hangs c on a's point, and whatever hangs on c comes
            // along. The search starts below `index`, so it cannot find the taken item although
            // its entry is still listed. For a run of 5, c slides to its local origin in 0.1
            // seconds.
            node.SetParent(&PointBelow(entries, index, basePoint), true);
            // A run that began empty cannot take; 1 keeps the time finite all the same.
            const int count = runCount > 0 ? runCount : 1;
            node.GetScene().GetEngine().Tweens().LocalMove(node, glm::vec3(0),
                                                           closeTime / static_cast<float>(count));
        }
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

host::ComponentRef<ItemComponent> CarriedStack::Pop() {
    if (entries.empty()) {
        return nullptr;
    }
    host::ComponentRef<ItemComponent> top = entries.back();
    entries.pop_back();
    return top;
}
