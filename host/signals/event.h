#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace host {

// A multicast callback list. Listeners run synchronously, by ascending order and then in the
// order they were added; a dispatch walks a snapshot, so listeners may subscribe or leave
// while it runs (a listener removed during a dispatch is not called afterwards). Listeners
// change far less often than they are called: the list is never changed in place, a change
// makes a new one, so a dispatch holds the list it started with instead of copying it.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener listener, int order = 0) {
        const ListenerId id = ++lastId;
        Entry entry{id, order, std::make_shared<Listener>(std::move(listener))};
        auto changed = Copy();
        auto position = std::upper_bound(
            changed->begin(), changed->end(), order,
            [](int value, const Entry& existing) { return value < existing.order; });
        changed->insert(position, std::move(entry));
        entries = std::move(changed);
        return id;
    }
    void RemoveListener(ListenerId id) {
        if (!IsSubscribed(id)) {
            return;
        }
        auto changed = Copy();
        changed->erase(std::remove_if(changed->begin(), changed->end(),
                                      [id](const Entry& entry) { return entry.id == id; }),
                       changed->end());
        entries = std::move(changed);
    }
    bool HasListeners() const { return ListenerCount() != 0; }
    std::size_t ListenerCount() const { return entries ? entries->size() : 0; }
    void Clear() { entries.reset(); }

    void Dispatch(Args... args) {
        const std::shared_ptr<const std::vector<Entry>> snapshot = entries;
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            // While the list is the one the dispatch began with, every entry is still in it.
            if (entries == snapshot || IsSubscribed(entry.id)) {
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
        return entries && std::any_of(entries->begin(), entries->end(),
                                      [id](const Entry& entry) { return entry.id == id; });
    }
    std::shared_ptr<std::vector<Entry>> Copy() const {
        return entries ? std::make_shared<std::vector<Entry>>(*entries)
                       : std::make_shared<std::vector<Entry>>();
    }

    std::shared_ptr<const std::vector<Entry>> entries;
    ListenerId lastId = 0;
};

}  // namespace host
