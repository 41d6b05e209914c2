#pragma once
#include <algorithm>
#include <vector>

namespace host {

// The live components of one kind, in the order they were created, so that a walk over them
// draws the same way every run. Joining and leaving cost a search; reading costs nothing.
template <class T>
class LiveList {
public:
    void Add(T& item) {
        const auto at = std::lower_bound(items.begin(), items.end(), &item, Before);
        if (at == items.end() || *at != &item) {
            items.insert(at, &item);
        }
    }
    void Remove(T& item) {
        const auto at = std::lower_bound(items.begin(), items.end(), &item, Before);
        if (at != items.end() && *at == &item) {
            items.erase(at);
        }
    }
    const std::vector<T*>& Items() const { return items; }

private:
    static bool Before(const T* a, const T* b) { return a->Sequence() < b->Sequence(); }
    std::vector<T*> items;
};

}  // namespace host
