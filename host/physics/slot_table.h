#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace host {

// Values addressed by generation-checked ids: an id taken before its slot was freed never
// reaches the value that reuses the slot. 0 is never an id. Freed slots are reused oldest
// first, so a stale id would have to wait for its slot to turn over 4095 times to alias.
// `Id` is a bare number or a type made from one (explicitly) that gives it back as Value().
template <class T, class Id = std::uint32_t>
class SlotTable {
public:
    static constexpr std::uint32_t indexBits = 20;
    static constexpr std::uint32_t indexMask = (1u << indexBits) - 1u;
    static constexpr std::uint32_t maxGeneration = (1u << (32 - indexBits)) - 1u;

    // The new value's id, or 0 when every slot is taken.
    Id Insert(T value) {
        std::uint32_t index = 0;
        if (!freeSlots.empty()) {
            index = freeSlots.front();
            freeSlots.pop_front();
        } else if (slots.size() <= indexMask) {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        } else {
            return Id(0);
        }
        Slot& slot = slots[index];
        slot.value.emplace(std::move(value));
        return Id((slot.generation << indexBits) | index);
    }

    T* Find(Id id) {
        Slot* slot = SlotOf(id);
        return slot != nullptr ? &*slot->value : nullptr;
    }

    const T* Find(Id id) const { return const_cast<SlotTable*>(this)->Find(id); }

    bool Erase(Id id) {
        Slot* slot = SlotOf(id);
        if (slot == nullptr) {
            return false;
        }
        slot->value.reset();
        slot->generation = slot->generation == maxGeneration ? 1u : slot->generation + 1u;
        freeSlots.push_back(Raw(id) & indexMask);
        return true;
    }

    // Visits (id, value) in slot order, which depends only on the order of calls made.
    template <class F>
    void ForEach(F&& visit) const {
        for (std::uint32_t index = 0; index < slots.size(); ++index) {
            const Slot& slot = slots[index];
            if (slot.value) {
                visit(Id((slot.generation << indexBits) | index), *slot.value);
            }
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::optional<T> value;
    };

    static std::uint32_t Raw(Id id) {
        if constexpr (std::is_integral_v<Id>) {
            return id;
        } else {
            return id.Value();
        }
    }

    Slot* SlotOf(Id typed) {
        const std::uint32_t id = Raw(typed);
        const std::uint32_t index = id & indexMask;
        if (id == 0 || index >= slots.size()) {
            return nullptr;
        }
        Slot& slot = slots[index];
        if (!slot.value || slot.generation != (id >> indexBits)) {
            return nullptr;
        }
        return &slot;
    }

    std::vector<Slot> slots;
    std::deque<std::uint32_t> freeSlots;
};

}  // namespace host
