/*
 * Declares the interface of a UI part that can be refreshed.
 */
#pragma once

namespace Ravlo {

class IUIElement {
public:
    virtual ~IUIElement() = default;
    virtual void Refresh() = 0;
};

}  // namespace Ravlo
