#pragma once
#include "host/scene/node_ref.h"
#include "host/signals/signal_hub.h"

namespace host {

// A component's one listener on a signal: subscribing again replaces it (a state initialised
// twice does not answer twice), a call reaches the component only while it lives, and the
// listener leaves with its holder.
template <class SignalType>
class SignalSubscription {
public:
    SignalSubscription() = default;
    SignalSubscription(const SignalSubscription&) = delete;
    SignalSubscription& operator=(const SignalSubscription&) = delete;
    ~SignalSubscription() { Clear(); }

    template <class Owner, class Method>
    void Subscribe(SignalHub& signals, Owner& owner, Method method) {
        Clear();
        hub = &signals;
        id = signals.Get<SignalType>().AddListener(
            [self = ComponentRef<Owner>(&owner), method](auto&&... payload) {
                if (Owner* live = self.Get()) {
                    (live->*method)(payload...);
                }
            });
    }
    void Clear() {
        if (hub != nullptr && id != 0) {
            hub->Get<SignalType>().RemoveListener(id);
        }
        id = 0;
    }

private:
    SignalHub* hub = nullptr;
    int id = 0;
};

}  // namespace host
