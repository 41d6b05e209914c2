#pragma once
#include "framework/systems/game_system.h"
#include "framework/ui/ui_manager.h"

namespace Ravlo {

// A system that owns a screen: it fetches the registered screen of class T at its first
// frame, before any init.
template <class T>
class GameSystemWithScreen : public GameSystem {
public:
    void Start() override {
        UIManagerContext& screens = UIManager::Of(GetEngine());
        screen = screens.GetUIScreen<T>();
    }

protected:
    host::ComponentRef<T> screen;
};

}  // namespace Ravlo
