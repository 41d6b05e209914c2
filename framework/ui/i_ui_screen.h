/*
 * Extends the UI element interface with opening, closing and the game state a screen belongs to.
 */
#pragma once
#include "framework/data/e_gamestate.h"
#include "framework/ui/i_ui_element.h"

namespace Ravlo {

class IUIScreen : public IUIElement {
public:
    virtual EGamestate Type() const = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

}  // namespace Ravlo
