#pragma once

#include "framework/data/e_gamestate.h"
#include "framework/ui/ui_manager_context.h"
#include "host/scene/component.h"
#include "host/ui/ui_image.h"

namespace host {
class Engine;
}

namespace Ravlo {

// Registers every screen of the scene at creation, by type and by class, into the engine's
// UIManagerContext (UIManager::Of), which opens and closes them for the game states.
class UIManager : public host::Component {
public:
    void Awake() override;

    // The game's screens in that engine.
    static UIManagerContext& Of(host::Engine& engine);

    // Scene-editing aids.
    void ShowPreview();
    void HidePreview();

    static void Describe(host::Fields<UIManager>& fields) {
        fields.Add("backgroundScreen", &UIManager::backgroundScreen);
        fields.Add("previewScreen", &UIManager::previewScreen);
    }

    host::ComponentRef<host::UiImage> backgroundScreen;
    EGamestate previewScreen{};

private:
    void Register();
    void CloseAllScreensOfScene();
};

}  // namespace Ravlo
