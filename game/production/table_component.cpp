/*
 * Keeps a table listed in its engine's instance set while enabled and applies its open state to
 * the scene. Start writes the slot labels once and then sends the loaded flag through SetStatus,
 * the one place here that changes both flag and look.
 */
#include "game/production/table_component.h"

#include <string>

#include "game/production/table_opened_signal.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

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
            // An Amount of 2 reads "x2". Nothing in this class rewrites the label later, so a
            // changed Amount keeps the old text.
            label->text = "x" + std::to_string(items[i].Amount);
        }
    }
    SetStatus(isOpen);
}

void TableComponent::SetStatus(bool status) {
    isOpen = status;
    ShowLook(status, visualZone, unlockZone);
}

// SetStatus does not dispatch this, so a table already open at Start raises no signal.
void TableComponent::Opened(host::Engine& engine) {
    engine.Signals().Get<TableOpenedSignal>().Dispatch(*this);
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
