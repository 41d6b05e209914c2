#pragma once
#include "framework/ui/ui_screen.h"

namespace Ravlo {

// The parent of the world-following progress bars.
class ProgressUIScreen : public UIScreen {
public:
    void Subscribe() override { UIScreen::Subscribe(); }
};

}  // namespace Ravlo
