#include "production/table_component.h"

#include <algorithm>
#include <string>

#include "host/app/engine.h"
#include "host/scene/node.h"
#include "sales/cashbox_component.h"
#include "sales/people_queue_check_signal.h"
#include "unlocking/unlock_zone_system.h"

host::InstanceSet<TableComponent>& TableComponent::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<TableComponent>>();
}

void TableComponent::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void TableComponent::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

void TableComponent::Start() {
    // A label beyond the last slot has no amount to show and keeps its text.
    for (std::size_t i = 0; i < texts.size() && i < items.size(); ++i) {
        if (host::UiLabel* label = texts[i].Get()) {
            label->text = "x" + std::to_string(items[i].Amount);
        }
    }
    SetStatus(isOpen);
}

void TableComponent::SetStatus(bool status) {
    isOpen = status;
    ShowLook(status, visualZone, unlockZone);
}

void TableComponent::Opened(host::Engine& engine) {
    CashboxComponent* desk = UnlockZoneSystem::SearchComponent(GetNode());
    if (desk == nullptr) {
        return;
    }
    std::vector<ItemType>& sold = desk->ItemSellList();
    if (std::find(sold.begin(), sold.end(), tableType) != sold.end()) {
        return;
    }
    sold.push_back(tableType);
    engine.Signals().Get<PeopleQueueCheckSignal>().Dispatch(true);
}

TableItemData* TableComponent::SlotForRaw(ItemType raw) {
    for (TableItemData& slot : items) {
        if (slot.ProcessedType == raw) {
            return &slot;
        }
    }
    return nullptr;
}

TableItemData* TableComponent::SlotForProcessed(ItemType processed) {
    for (TableItemData& slot : items) {
        if (slot.Type == processed) {
            return &slot;
        }
    }
    return nullptr;
}

LAPIDARY_REGISTER_COMPONENT(TableComponent, "TableComponent")
