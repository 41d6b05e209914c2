#include "game/production/table_item_data.h"

host::Node* TableItemData::LayoutPoint(const Places& places, const Items& items) {
    if (places.empty()) {
        return nullptr;
    }
    const std::size_t k = items.size();
    if (k < places.size()) {
        return places[k].Get();
    }
    ItemComponent* below = items[k - places.size()].Get();
    if (below == nullptr) {
        return nullptr;
    }
    // An item without its own stack point carries the next one on its origin.
    host::Node* point = below->StackPoint();
    return point != nullptr ? point : &below->GetNode();
}

int TableItemData::Layer(const Places& places, const Items& items) {
    if (places.empty()) {
        return 0;
    }
    return static_cast<int>(items.size() / places.size());
}
