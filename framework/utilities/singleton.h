#pragma once
#include "framework/utilities/instance_slot.h"
#include "host/app/engine.h"
#include "host/scene/component.h"
#include "host/scene/node_ref.h"

namespace Ravlo {

// The first T to be created in a game becomes that game's Instance; later ones are left alone.
template <class T>
class Singleton : public host::Component {
public:
    void Awake() override {
        host::ComponentRef<T>& held = Held(GetEngine());
        if (!held) {
            held = static_cast<T*>(this);
        }
    }

    // Null again once that component is gone.
    static T* Instance(host::Engine& engine) { return Held(engine).Get(); }

private:
    static host::ComponentRef<T>& Held(host::Engine& engine) { return InstanceSlot<T>(engine); }
};

}  // namespace Ravlo
