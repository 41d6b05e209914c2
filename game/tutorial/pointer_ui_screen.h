#pragma once
#include "framework/ui/ui_screen.h"

namespace Ravlo {

// The tutorial's pointer arrow.
class PointerUIScreen : public UIScreen {
public:
};

}  // namespace Ravlo
