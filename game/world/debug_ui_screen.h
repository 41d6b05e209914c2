/*
 * Gives the debug panel's code access to two nodes and three buttons that the scene data wires up.
 * Describe binds the private references to field names, and the accessors resolve them on each
 * call.
 */
#pragma once
#include "framework/ui/ui_screen.h"
#include "host/ui/ui_button.h"

namespace Ravlo {

// The developer panel: a small open control that unfolds the panel with its buttons.
class DebugUIScreen : public UIScreen {
public:
    // The base screen's fields are described first; without that call they would be missing from
    // this type's description.
    static void Describe(host::Fields<DebugUIScreen>& fields) {
        UIScreen::Describe(fields);
        fields.Add("debugOpen", &DebugUIScreen::debugOpen);
        fields.Add("debugPanel", &DebugUIScreen::debugPanel);
        fields.Add("openButton", &DebugUIScreen::openButton);
        fields.Add("closeButton", &DebugUIScreen::closeButton);
        fields.Add("moneyButton", &DebugUIScreen::moneyButton);
    }

    // Each accessor may return null, so callers check before use.
    host::Node* DebugOpen() const { return debugOpen.Get(); }
    host::Node* DebugPanel() const { return debugPanel.Get(); }
    host::UiButton* OpenButton() const { return openButton.Get(); }
    host::UiButton* CloseButton() const { return closeButton.Get(); }
    host::UiButton* MoneyButton() const { return moneyButton.Get(); }

private:
    host::NodeRef debugOpen;
    host::NodeRef debugPanel;
    host::ComponentRef<host::UiButton> openButton;
    host::ComponentRef<host::UiButton> closeButton;
    host::ComponentRef<host::UiButton> moneyButton;
};

}  // namespace Ravlo
