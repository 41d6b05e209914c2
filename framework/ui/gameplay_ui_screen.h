#pragma once
#include "framework/ui/ui_screen.h"

namespace Ravlo {

// The screen of the Gameplay state; no system owns it.
class GameplayUIScreen : public UIScreen {
public:
    void Subscribe() override { UIScreen::Subscribe(); }
};

}  // namespace Ravlo
