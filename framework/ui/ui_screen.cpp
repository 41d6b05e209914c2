/*
 * Switches a screen's content node on and off, along with other nodes listed in the scene.
 */
#include "framework/ui/ui_screen.h"

#include "host/scene/node.h"

namespace Ravlo {

void UIScreen::Awake() {
    if (getScreenFromChild) {
        // Overrides a screen node set in data; turn the flag off to keep that one.
        screen = GetNode().Child(0);
    }
}

void UIScreen::Open() {
    for (const host::NodeRef& element : elementsToHideOnOpen) {
        if (host::Node* node = element.Get()) {
            node->SetActive(false);
        }
    }
    // Comes after the hiding, so content that is also in the hide list still ends up visible.
    // Close mirrors this order.
    if (host::Node* content = screen.Get()) {
        content->SetActive(true);
    }
}

void UIScreen::Close() {
    for (const host::NodeRef& element : elementsToShowOnHide) {
        if (host::Node* node = element.Get()) {
            node->SetActive(true);
        }
    }
    if (host::Node* content = screen.Get()) {
        content->SetActive(false);
    }
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::UIScreen, "UIScreen")
