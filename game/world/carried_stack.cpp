#include "world/carried_stack.h"

#include "host/app/engine.h"
#include "host/tween/tween_engine.h"

host::Node& CarriedStack::PointOf(ItemComponent& item) {
    host::Node* point = item.StackPoint();
    return point != nullptr ? *point : item.GetNode();
}

host::Node& CarriedStack::PointBelow(const Stack& stack, std::size_t index, host::Node& basePoint) {
    // An entry whose item is gone is skipped, so nothing is hung on a node about to be freed.
    for (std::size_t below = index; below > 0; --below) {
        if (ItemComponent* item = stack[below - 1].Get()) {
            return PointOf(*item);
        }
    }
    return basePoint;
}

host::Node& CarriedStack::TopPoint(const Stack& stack, host::Node& basePoint) {
    return PointBelow(stack, stack.size(), basePoint);
}

int CarriedStack::Put(Stack& stack, host::Node& basePoint, ItemComponent& item) {
    // An item lives in one list at a time; hanging it twice would tie the chain into a loop.
    for (const auto& entry : stack) {
        if (entry == &item) {
            return static_cast<int>(stack.size());
        }
    }
    item.GetNode().SetParent(&TopPoint(stack, basePoint), true);
    stack.emplace_back(item);
    return static_cast<int>(stack.size());
}

host::ComponentRef<ItemComponent> CarriedStack::Take(Stack& stack, host::Node& basePoint,
                                                     std::size_t index, host::Node& destination,
                                                     int runCount) {
    if (index >= stack.size()) {
        return nullptr;
    }
    const host::ComponentRef<ItemComponent> taken = stack[index];
    ItemComponent* item = taken.Get();
    if (item == nullptr) {
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(index));
        return nullptr;
    }
    item->GetNode().SetParent(&destination, true);
    if (index + 1 < stack.size()) {
        if (ItemComponent* above = stack[index + 1].Get()) {
            host::Node& node = above->GetNode();
            node.SetParent(&PointBelow(stack, index, basePoint), true);
            // A run that began empty cannot take; 1 keeps the time finite all the same.
            const int count = runCount > 0 ? runCount : 1;
            node.GetScene().GetEngine().Tweens().LocalMove(node, glm::vec3(0),
                                                           closeTime / static_cast<float>(count));
        }
    }
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}
