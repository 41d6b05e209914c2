#pragma once
#include <algorithm>
#include <memory>
#include <vector>

namespace host {

// The set of live instances a component class keeps in its engine's context (its `Hashset`):
// insertion ordered, so that every walk over it is repeatable, and read through snapshots so
// that a reader may change the set while it walks.
template <class T>
class InstanceSet {
public:
    // What the set held when it was taken. Snapshots of an unchanged set share one copy, so
    // the walks a system makes every frame allocate nothing; a change makes the next one anew
    // and leaves those already taken as they were.
    class View {
    public:
        using iterator = typename std::vector<T*>::const_iterator;
        using const_iterator = iterator;
        using value_type = T*;

        explicit View(std::shared_ptr<const std::vector<T*>> items) : items(std::move(items)) {}
        iterator begin() const { return items->begin(); }
        iterator end() const { return items->end(); }
        std::size_t size() const { return items->size(); }
        bool empty() const { return items->empty(); }
        T* front() const { return items->front(); }
        T* back() const { return items->back(); }
        T* operator[](std::size_t index) const { return (*items)[index]; }
        operator std::vector<T*>() const { return *items; }
        friend bool operator==(const View& view, const std::vector<T*>& other) {
            return *view.items == other;
        }

    private:
        std::shared_ptr<const std::vector<T*>> items;
    };

    void Add(T* item) {
        if (!Contains(item)) {
            items.push_back(item);
            shared.reset();
        }
    }
    void Remove(T* item) {
        const auto kept = std::remove(items.begin(), items.end(), item);
        if (kept != items.end()) {
            items.erase(kept, items.end());
            shared.reset();
        }
    }
    bool Contains(const T* item) const {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    View Snapshot() const {
        if (!shared) {
            shared = std::make_shared<const std::vector<T*>>(items);
        }
        return View(shared);
    }
    std::size_t Count() const { return items.size(); }
    void Clear() {
        items.clear();
        shared.reset();
    }

private:
    std::vector<T*> items;
    mutable std::shared_ptr<const std::vector<T*>> shared;  // the current snapshot, once taken
};

}  // namespace host
