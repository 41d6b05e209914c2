#pragma once
#include "framework/utilities/instance_slot.h"
#include "host/app/engine.h"
#include "host/scene/component.h"
#include "host/scene/node.h"
#include "host/scene/node_ref.h"
#include "host/scene/scene.h"

namespace Ravlo {

// The first T of a game survives scene changes as that game's Instance; a later one removes
// its own node.
template <class T>
class DontDestroySingleton : public host::Component {
public:
    void Awake() override {
        host::ComponentRef<T>& held = Held(GetEngine());
        if (held) {
            GetScene().Destroy(GetNode());
            return;
        }
        held = static_cast<T*>(this);
        GetScene().MarkPersistent(GetNode());
    }

    static T* Instance(host::Engine& engine) { return Held(engine).Get(); }

private:
    static host::ComponentRef<T>& Held(host::Engine& engine) { return InstanceSlot<T>(engine); }
};

}  // namespace Ravlo
