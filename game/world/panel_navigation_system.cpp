/*
 * Turns the menu keys into focus moves and clicks on the topmost shown panel. Each update picks
 * the panel, collects its usable buttons afresh, settles which one has the focus, and only then
 * clicks. The focus is kept as a component reference between updates, while the keyed flag decides
 * separately whether it is visible. With no panel up, the menu key goes to a named button found in
 * the scene instead.
 */
#include "game/world/panel_navigation_system.h"

#include <algorithm>

#include "game/world/modal_panel_component.h"
#include "host/app/engine.h"
#include "host/input/input_module.h"
#include "host/scene/node.h"

void PanelNavigationSystem::OnUpdate() {
    host::InputState& input = GetEngine().Input().State();
    const ModalPanelComponent* panel = TopPanel();
    input.menuShown = panel != nullptr;
    const std::vector<host::UiButton*> buttons =
        panel != nullptr ? ButtonsOf(*panel) : std::vector<host::UiButton*>{};
    if (buttons.empty()) {
        Focus(nullptr);
        // A panel that is up but has no usable button swallows the menu key, so the menu button is
        // not pressed beneath it.
        if (panel == nullptr && input.menu.open) {
            // Set before the press, so the panel it opens shows the rim on its first focus.
            keyed = true;
            PressMenuButton();
        }
        return;
    }
    // The rim shows once the keys or the pad are used; a finger or the mouse hides it again,
    // so a touch player never sees a choice made for them.
    const host::InputState::Menu& menu = input.menu;
    if (menu.next || menu.previous || menu.confirm || menu.back) {
        keyed = true;
    } else if (input.pointer.pressed) {
        keyed = false;
    }
    host::UiButton* back = BackOf(buttons);
    // The list is rebuilt each update, so a focused button that was destroyed, disabled or belongs
    // to another panel is simply not found here.
    auto at = std::find(buttons.begin(), buttons.end(), focused.Get());
    if (at == buttons.end()) {
        // A new panel offers its first button that does something other than close it.
        const auto first = std::find_if(buttons.begin(), buttons.end(),
                                        [back](const host::UiButton* b) { return b != back; });
        at = first != buttons.end() ? first : buttons.begin();
    }
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    std::ptrdiff_t index = at - buttons.begin();
    // Both moves wrap: with 3 buttons, next takes 2 to 0, and previous takes 0 to (0 + 3 - 1) % 3
    // = 2. Adding the count keeps the index from going negative.
    if (input.menu.next) {
        index = (index + 1) % count;
    }
    if (input.menu.previous) {
        index = (index + count - 1) % count;
    }
    // Runs even when the index stands still, since the keyed flag may have changed and the rim
    // must follow it.
    Focus(buttons[static_cast<std::size_t>(index)]);
    // A press may close the panel and destroy its buttons: nothing is touched after it.
    if (input.menu.back && back != nullptr) {
        back->Click();
    } else if (input.menu.confirm) {
        buttons[static_cast<std::size_t>(index)]->Click();
    }
}

// Walks the snapshot from its end, so the newest panel wins. A panel popping in from scale 0 is
// passed over too until it is above half size, and an older one beneath it keeps the keys
// meanwhile.
ModalPanelComponent* PanelNavigationSystem::TopPanel() const {
    const std::vector<ModalPanelComponent*> shown =
        ModalPanelComponent::Hashset(GetEngine()).Snapshot();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const host::Node& node = (*it)->GetNode();
        // A panel popping out (scaled down towards nothing) takes no more presses.
        if (!node.IsDestroyed() && node.LocalScale().x > 0.5f) {
            return *it;
        }
    }
    return nullptr;
}

// The order in which the children are listed is the order next and previous follow.
std::vector<host::UiButton*> PanelNavigationSystem::ButtonsOf(
    const ModalPanelComponent& panel) const {
    std::vector<host::UiButton*> buttons;
    for (host::UiButton* button : panel.GetNode().GetComponentsInChildren<host::UiButton>()) {
        if (button->interactable && button->IsActiveAndEnabled()) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

// Names are the outer loop, so their order in backButtons decides, not the order of the buttons in
// the panel.
host::UiButton* PanelNavigationSystem::BackOf(const std::vector<host::UiButton*>& buttons) const {
    for (const std::string& name : backButtons) {
        for (host::UiButton* button : buttons) {
            if (button->GetNode().Name() == name) {
                return button;
            }
        }
    }
    return nullptr;
}

void PanelNavigationSystem::PressMenuButton() {
    for (host::UiButton* button : GetEngine().GetScene().FindComponents<host::UiButton>()) {
        if (button->GetNode().Name() == menuButton && button->interactable &&
            button->IsActiveAndEnabled()) {
            button->Click();
            return;
        }
    }
}

// Moves the focus, taking the rim off the button that had it; null just clears it. The reference
// is kept even while the rim is hidden, so the choice survives a switch to touch.
void PanelNavigationSystem::Focus(host::UiButton* button) {
    host::UiButton* before = focused.Get();
    if (before != nullptr && before != button) {
        before->focused = false;
    }
    focused = host::ComponentRef<host::UiButton>(button);
    if (button != nullptr) {
        button->focused = keyed;
    }
}

LAPIDARY_REGISTER_COMPONENT(PanelNavigationSystem, "PanelNavigationSystem")
