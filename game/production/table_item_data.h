#pragma once
#include <vector>

#include "framework/data/item_type.h"
#include "game/world/item_component.h"
#include "host/scene/field_codec.h"
#include "host/scene/node.h"
#include "host/scene/node_ref.h"

// One recipe slot of a table: the raw kind its conveyor accepts, the processed kind that lies
// on the table, how many one crafting consumes, and the slot's conveyor queue and table stock.
struct TableItemData {
    using Items = std::vector<host::ComponentRef<ItemComponent>>;
    using Places = std::vector<host::NodeRef>;

    int Amount = 0;
    ItemType Type = ItemType::None;
    ItemType ProcessedType = ItemType::None;
    Places Place;
    Places ConveyorPlace;
    Items Item;          // table stock, in arrival order; never saved
    Items ConveyorItem;  // conveyor queue, in arrival order; never saved

    static void Describe(host::Fields<TableItemData>& fields) {
        fields.Add("Amount", &TableItemData::Amount);
        fields.Add("Type", &TableItemData::Type);
        fields.Add("ProcessedType", &TableItemData::ProcessedType);
        fields.Add("Place", &TableItemData::Place);
        fields.Add("ConveyorPlace", &TableItemData::ConveyorPlace);
    }

    // The slot layout rule: element k of a list hangs on place k while there are places left,
    // else on the stack point of element k - (number of places), so items fill the places and
    // then stack on them in layers. Items leave a list only from its end, which keeps the rule
    // true as the list shrinks and grows. Null when the scene gave no places or the element
    // below is gone.
    static host::Node* LayoutPoint(const Places& places, const Items& items);
    // floor(k / number of places) for the element that arrives next: how high it lands.
    static int Layer(const Places& places, const Items& items);

    host::Node* NextConveyorPoint() const { return LayoutPoint(ConveyorPlace, ConveyorItem); }
    host::Node* NextTablePoint() const { return LayoutPoint(Place, Item); }
    int ItemCount() const { return static_cast<int>(Item.size()); }
    int ConveyorItemCount() const { return static_cast<int>(ConveyorItem.size()); }
};
