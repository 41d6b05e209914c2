#pragma once
#include "host/scene/component.h"
#include "host/scene/node.h"
#include "host/scene/node_ref.h"
#include "host/scene/scene.h"

namespace Ravlo {

// The first T survives scene changes as the process-wide Instance; a later one removes its
// own node.
template <class T>
class DontDestroySingleton : public host::Component {
public:
    void Awake() override {
        if (Instance) {
            GetScene().Destroy(GetNode());
            return;
        }
        Instance = static_cast<T*>(this);
        GetScene().MarkPersistent(GetNode());
    }

    static inline host::ComponentRef<T> Instance;
};

}  // namespace Ravlo
