#pragma once
#include <map>
#include <memory>
#include <typeindex>

#include "host/signals/event.h"

namespace host {

class SignalBase {
public:
    virtual ~SignalBase() = default;
};

// A signal class of the game derives from Signal<Payload...>; the hub makes one object per
// class on first request.
template <class... Args>
class Signal : public SignalBase, public Event<Args...> {};

class SignalHub {
public:
    template <class T>
    T& Get() {
        auto& slot = signals[std::type_index(typeid(T))];
        if (slot == nullptr) {
            slot = std::make_unique<T>();
        }
        return static_cast<T&>(*slot);
    }
    // Drops every signal object with its listeners; signals fetched afterwards are new.
    void Clear() { signals.clear(); }
    std::size_t Count() const { return signals.size(); }

private:
    std::map<std::type_index, std::unique_ptr<SignalBase>> signals;
};

}  // namespace host
