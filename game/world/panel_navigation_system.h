#pragma once
#include <string>
#include <vector>

#include "framework/systems/game_system.h"
#include "framework/systems/i_updating.h"
#include "game/world/game_data.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_button.h"

class ModalPanelComponent;

// Lets the keyboard and a gamepad work the panel that is up (an upgrade, a hire, the
// settings), as a click or a tap does: one of its buttons holds the focus (with a rim once a key is
// used), next and previous move it through the panel's buttons in their order, confirm presses it,
// and back presses the panel's close button. With no panel up nothing is focused, and the menu
// key (Escape, the pad's Start) presses the HUD's menu button, so the settings too are reached
// without a pointer.
class PanelNavigationSystem : public Ravlo::GameSystem, public Ravlo::IUpdating {
public:
    void OnUpdate() override;

    static void Describe(host::Fields<PanelNavigationSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("backButtons", &PanelNavigationSystem::backButtons);
        fields.Add("menuButton", &PanelNavigationSystem::menuButton);
    }

    // Names of the buttons that close a panel or step back inside it, the first one shown
    // winning (the settings' "No" while it asks to start over, before its "Exit").
    std::vector<std::string> backButtons{"No", "Close", "Exit"};
    // The name of the HUD button the menu key presses while no panel is up.
    std::string menuButton = "Gear";

    host::UiButton* Focused() const { return focused.Get(); }

private:
    // The panel that came up last among those shown.
    ModalPanelComponent* TopPanel() const;
    std::vector<host::UiButton*> ButtonsOf(const ModalPanelComponent& panel) const;
    host::UiButton* BackOf(const std::vector<host::UiButton*>& buttons) const;
    void Focus(host::UiButton* button);
    void PressMenuButton();

    host::ComponentRef<host::UiButton> focused;
    bool keyed = false;  // the keys or the pad were used since the last touch or click
};
