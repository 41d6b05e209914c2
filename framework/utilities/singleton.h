#pragma once
#include "host/scene/component.h"
#include "host/scene/node_ref.h"

namespace Ravlo {

// The first T to be created becomes the process-wide Instance; later ones are left alone.
template <class T>
class Singleton : public host::Component {
public:
    void Awake() override {
        if (!Instance) {
            Instance = static_cast<T*>(this);
        }
    }

    // Empty again once that component is gone.
    static inline host::ComponentRef<T> Instance;
};

}  // namespace Ravlo
