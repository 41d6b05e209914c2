/*
 * Switches between registered screens by walking two small lists of weakly held components.
 * OpenScreen is the exclusive switch and also sets the background; OpenScreenAdditionaly and
 * CloseScreen touch a single screen and leave the rest as they are. Failed look-ups in the other
 * calls go through ReportMissing.
 */
#include "framework/ui/ui_manager_context.h"

#include "framework/ui/ui_manager.h"
#include "framework/utilities/framework_extensions.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

namespace Ravlo {

std::string UIManagerContext::TypeText(EGamestate type) {
    return std::to_string(static_cast<int>(type)) + " (" + FrameworkExtensions::GetName(type) + ")";
}

// Null means either that nothing is registered under the type or that the registered component is
// gone; callers treat both alike.
UIScreen* UIManagerContext::FindByType(EGamestate type) const {
    for (const auto& [key, screen] : stateScreens) {
        if (key == type) {
            return screen.Get();
        }
    }
    return nullptr;
}

// Matches the exact class only: asking for a base class does not find a screen registered under a
// class derived from it.
UIScreen* UIManagerContext::FindByClass(std::type_index type) const {
    for (const auto& [key, screen] : uiScreens) {
        if (key == type) {
            return screen.Get();
        }
    }
    return nullptr;
}

// Does nothing once the registering manager is gone, so callers still have to handle their null or
// false result.
void UIManagerContext::ReportMissing(const std::string& what) {
    if (UIManager* manager = registeredBy.Get()) {
        manager->GetEngine().Fail(what);
    }
}

void UIManagerContext::OpenScreen(EGamestate type) {
    // Closes every registered screen, including those opened additionally and the one about to
    // open. This comes before the look-up, so a type without a screen leaves all of them closed
    // and the background unchanged.
    for (const auto& [key, screen] : stateScreens) {
        if (UIScreen* registered = screen.Get()) {
            registered->Close();
        }
    }
    UIScreen* screen = FindByType(type);
    if (screen == nullptr) {
        return;
    }
    screen->Open();
    if (host::UiImage* image = background.Get()) {
        image->GetNode().SetActive(screen->UseBackground());
    }
    ChangeBackground(screen->BackgroundSprite(), screen->BackgroundColor());
}

bool UIManagerContext::OpenScreenAdditionaly(EGamestate type) {
    UIScreen* screen = FindByType(type);
    if (screen == nullptr) {
        ReportMissing("no screen of type " + TypeText(type) + " to open");
        return false;
    }
    screen->Open();
    return true;
}

bool UIManagerContext::CloseScreen(EGamestate type) {
    UIScreen* screen = FindByType(type);
    if (screen == nullptr) {
        ReportMissing("no screen of type " + TypeText(type) + " to close");
        return false;
    }
    screen->Close();
    return true;
}

UIScreen* UIManagerContext::GetUIScreen(EGamestate type) {
    UIScreen* screen = FindByType(type);
    if (screen == nullptr) {
        ReportMissing("no screen of type " + TypeText(type) + " is registered");
    }
    return screen;
}

void UIManagerContext::ChangeBackground(const std::string& sprite) {
    ChangeBackground(sprite, glm::vec4(1, 1, 1, 1));
}

void UIManagerContext::ChangeBackground(const std::string& sprite, glm::vec4 color) {
    if (host::UiImage* image = background.Get()) {
        image->sprite = sprite;
        image->color = color;
    }
}

}  // namespace Ravlo
