#pragma once
#include <algorithm>
#include <functional>
#include <vector>

namespace host {

// A multicast callback list. Listeners run synchronously, by ascending order and then in the
// order they were added; a dispatch walks a snapshot, so listeners may subscribe or leave
// while it runs (a listener removed during a dispatch is not called afterwards).
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener listener, int order = 0) {
        const ListenerId id = ++lastId;
        Entry entry{id, order, std::make_shared<Listener>(std::move(listener))};
        auto position = std::upper_bound(
            entries.begin(), entries.end(), order,
            [](int value, const Entry& existing) { return value < existing.order; });
        entries.insert(position, std::move(entry));
        return id;
    }
    void RemoveListener(ListenerId id) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [id](const Entry& entry) { return entry.id == id; }),
                      entries.end());
    }
    bool HasListeners() const { return !entries.empty(); }
    std::size_t ListenerCount() const { return entries.size(); }
    void Clear() { entries.clear(); }

    void Dispatch(Args... args) {
        const std::vector<Entry> snapshot = entries;
        for (const Entry& entry : snapshot) {
            if (IsSubscribed(entry.id)) {
                (*entry.listener)(args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        int order;
        std::shared_ptr<Listener> listener;
    };
    bool IsSubscribed(ListenerId id) const {
        return std::any_of(entries.begin(), entries.end(),
                           [id](const Entry& entry) { return entry.id == id; });
    }

    std::vector<Entry> entries;
    ListenerId lastId = 0;
};

}  // namespace host
