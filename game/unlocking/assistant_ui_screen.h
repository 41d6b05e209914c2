#pragma once
#include "framework/ui/ui_screen.h"

namespace Ravlo {

// The parent of the assistant hiring panels.
class AssistantUIScreen : public UIScreen {
public:
};

}  // namespace Ravlo
