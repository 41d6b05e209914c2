#pragma once
#include "framework/ui/ui_screen.h"

namespace Ravlo {

// The parent of the upgrade panels.
class UpgradeUIScreen : public UIScreen {
public:
    UpgradeUIScreen() { getScreenFromChild = true; }
};

}  // namespace Ravlo
