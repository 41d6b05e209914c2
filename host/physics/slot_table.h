#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace host {

// Values addressed by generation-checked ids: an id taken before its slot was freed never
// reaches the value that reuses the slot. 0 is never an id. Freed slots are reused oldest
// first, so a stale id would have to wait for its slot to turn over 4095 times to alias.
template <class T>
class SlotTable {
public:
    static constexpr std::uint32_t indexBits = 20;
    static constexpr std::uint32_t indexMask = (1u << indexBits) - 1u;
    static constexpr std::uint32_t maxGeneration = (1u << (32 - indexBits)) - 1u;

    // The new value's id, or 0 when every slot is taken.
    std::uint32_t Insert(T value) {
        std::uint32_t index = 0;
        if (!freeSlots.empty()) {
            index = freeSlots.front();
            freeSlots.pop_front();
        } else if (slots.size() <= indexMask) {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        } else {
            return 0;
        }
        Slot& slot = slots[index];
        slot.value.emplace(std::move(value));
        return (slot.generation << indexBits) | index;
    }

    T* Find(std::uint32_t id) {
        Slot* slot = SlotOf(id);
        return slot != nullptr ? &*slot->value : nullptr;
    }

    const T* Find(std::uint32_t id) const { return const_cast<SlotTable*>(this)->Find(id); }

    bool Erase(std::uint32_t id) {
        Slot* slot = SlotOf(id);
        if (slot == nullptr) {
            return false;
        }
        slot->value.reset();
        slot->generation = slot->generation == maxGeneration ? 1u : slot->generation + 1u;
        freeSlots.push_back(id & indexMask);
        return true;
    }

    // Visits (id, value) in slot order, which depends only on the order of calls made.
    template <class F>
    void ForEach(F&& visit) const {
        for (std::uint32_t index = 0; index < slots.size(); ++index) {
            const Slot& slot = slots[index];
            if (slot.value) {
                visit((slot.generation << indexBits) | index, *slot.value);
            }
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::optional<T> value;
    };

    Slot* SlotOf(std::uint32_t id) {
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
