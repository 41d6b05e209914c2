/*
 * Sets up the debug controls from the engine's debug option. OnInit shows or hides the opening
 * control and, in a debug run, ties the three buttons to handlers; two of these toggle the panel,
 * and the third sends a ResourceChangeSignal, so this code never touches the money count itself.
 */
#include "game/world/debug_system.h"

#include "framework/data/resource_type.h"
#include "game/world/resource_change_signal.h"
#include "host/app/engine.h"

namespace {

constexpr int kDebugMoney = 1000;

}  // namespace

void DebugSystem::OnInit() {
    isDebug = GetEngine().Options().debug;
    const Ravlo::DebugUIScreen* panel = screen.Get();
    if (panel == nullptr) {
        return;
    }
    // Set in both cases, so a control saved as active in the scene is still hidden in a normal
    // run.
    if (host::Node* open = panel->DebugOpen()) {
        open->SetActive(isDebug);
    }
    if (!isDebug) {
        return;
    }
    // The handlers hold a reference, not a bare pointer, and look the system up on each click; an
    // empty result makes the click do nothing.
    const host::ComponentRef<DebugSystem> self(this);
    Bind(panel->OpenButton(), openListener, [self] {
        if (DebugSystem* system = self.Get()) {
            system->OnClickDebugOpen(true);
        }
    });
    Bind(panel->CloseButton(), closeListener, [self] {
        if (DebugSystem* system = self.Get()) {
            system->OnClickDebugOpen(false);
        }
    });
    Bind(panel->MoneyButton(), moneyListener, [self] {
        if (DebugSystem* system = self.Get()) {
            system->OnClickDebugMoney();
        }
    });
}

void DebugSystem::Bind(host::UiButton* button, int& listener, std::function<void()> action) {
    if (button == nullptr) {
        return;
    }
    // A second init of the state must not add a second 1000 per click.
    button->onClick.RemoveListener(listener);
    // The new id goes back into the caller's field, which is what lets the next Bind remove this
    // very listener.
    listener = button->onClick.AddListener(std::move(action));
}

void DebugSystem::OnClickDebugOpen(bool isStatus) {
    const Ravlo::DebugUIScreen* panel = screen.Get();
    host::Node* node = panel != nullptr ? panel->DebugPanel() : nullptr;
    if (node != nullptr) {
        node->SetActive(isStatus);
    }
}

void DebugSystem::OnClickDebugMoney() {
    GetEngine().Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, kDebugMoney);
}

LAPIDARY_REGISTER_COMPONENT(DebugSystem, "DebugSystem")
