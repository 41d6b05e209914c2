#pragma once
#include "framework/ui/ui_screen.h"

namespace Ravlo {

// The parent of the world-following bubbles.
class BubbleUIScreen : public UIScreen {
public:
};

}  // namespace Ravlo
