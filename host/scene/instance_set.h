#pragma once
#include <algorithm>
#include <vector>

namespace host {

// The process-wide set of live instances a component class keeps (its `Hashset`): insertion
// ordered, so that every walk over it is repeatable, and read through snapshots so that a
// reader may change the set while it walks.
template <class T>
class InstanceSet {
public:
    void Add(T* item) {
        if (!Contains(item)) {
            items.push_back(item);
        }
    }
    void Remove(T* item) {
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }
    bool Contains(const T* item) const {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    std::vector<T*> Snapshot() const { return items; }
    std::size_t Count() const { return items.size(); }
    void Clear() { items.clear(); }

private:
    std::vector<T*> items;
};

}  // namespace host
