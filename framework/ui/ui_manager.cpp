/*
 * Gathers the scene's UIScreen components into the engine's UIManagerContext when the manager
 * awakes, then hands it the background image. Registration empties the lists left by an earlier
 * scene and checks for duplicates while filling them. The preview methods search the scene
 * directly and do not use those lists.
 */
#include "framework/ui/ui_manager.h"

#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"

namespace Ravlo {

UIManagerContext& UIManager::Of(host::Engine& engine) {
    return engine.GetContext().Get<UIManagerContext>();
}

void UIManager::Awake() {
    Register();
    Of(GetEngine()).background = backgroundScreen;
}

void UIManager::Register() {
    UIManagerContext& screens = Of(GetEngine());
    screens.stateScreens.clear();
    screens.uiScreens.clear();
    screens.registeredBy = this;
    const std::vector<UIScreen*> found = GetScene().FindComponents<UIScreen>();
    for (UIScreen* screen : found) {
        if (screens.FindByType(screen->Type()) != nullptr) {
            GetEngine().Fail("two screens of type " + UIManagerContext::TypeText(screen->Type()) +
                             " ('" + screens.FindByType(screen->Type())->GetNode().Path() +
                             "' and '" + screen->GetNode().Path() + "')");
            return;
        }
        screens.stateScreens.emplace_back(screen->Type(), screen);
    }
    for (UIScreen* screen : found) {
        const std::type_index type(typeid(*screen));
        // The type_index comes from the object's real class. Plain UIScreen objects stay out of
        // the class list, so a scene may hold several of them as long as their types differ.
        if (type == std::type_index(typeid(UIScreen))) {
            continue;
        }
        if (screens.FindByClass(type) != nullptr) {
            GetEngine().Fail("two screens of class '" + screen->ClassName() + "'");
            return;
        }
        screens.uiScreens.emplace_back(type, screen);
    }
    // Runs once both lists are complete, so a Subscribe override can look up another screen
    // whatever their order in the scene.
    for (const auto& [type, screen] : screens.stateScreens) {
        if (UIScreen* registered = screen.Get()) {
            registered->Subscribe();
        }
    }
}

void UIManager::CloseAllScreensOfScene() {
    for (UIScreen* screen : GetScene().FindComponents<UIScreen>(true)) {
        screen->Close();
    }
}

void UIManager::HidePreview() {
    CloseAllScreensOfScene();
}

void UIManager::ShowPreview() {
    CloseAllScreensOfScene();
    for (UIScreen* screen : GetScene().FindComponents<UIScreen>(true)) {
        if (screen->Type() == previewScreen) {
            screen->Open();
            return;
        }
    }
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::UIManager, "UIManager")
