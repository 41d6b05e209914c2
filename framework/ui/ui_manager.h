#pragma once
#include <glm/glm.hpp>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/data/e_gamestate.h"
#include "framework/ui/ui_screen.h"
#include "framework/utilities/type_names.h"
#include "host/scene/component.h"
#include "host/ui/ui_image.h"

namespace Ravlo {

// Registers every screen of the scene at creation, by type and by class, and opens and closes
// them for the game states. The registrations are process-wide; each new scene's manager
// replaces them. A lookup of a type or class without a screen stops the game with a message
// naming it (OpenScreen alone tolerates it).
class UIManager : public host::Component {
public:
    void Awake() override;

    static void OpenScreen(EGamestate type);
    static bool OpenScreenAdditionaly(EGamestate type);
    static bool CloseScreen(EGamestate type);
    static UIScreen* GetUIScreen(EGamestate type);
    template <class T>
    static T* GetUIScreen();
    static void ChangeBackground(const std::string& sprite);
    static void ChangeBackground(const std::string& sprite, glm::vec4 color);

    // Scene-editing aids.
    void ShowPreview();
    void HidePreview();

    static void Describe(host::Fields<UIManager>& fields) {
        fields.Add("backgroundScreen", &UIManager::backgroundScreen);
        fields.Add("previewScreen", &UIManager::previewScreen);
    }

    // Tests run many scenes in one process; this forgets every registration.
    static void ResetForTests();

    host::ComponentRef<host::UiImage> backgroundScreen;
    EGamestate previewScreen{};

    // Insertion-ordered, as the screens were found in the scene.
    static std::vector<std::pair<EGamestate, host::ComponentRef<UIScreen>>> stateScreens;
    static std::vector<std::pair<std::type_index, host::ComponentRef<UIScreen>>> uiScreens;
    static host::ComponentRef<host::UiImage> background;

private:
    static UIScreen* FindByType(EGamestate type);
    static UIScreen* FindByClass(std::type_index type);
    static void ReportMissing(const std::string& what);
    void Register();
    void CloseAllScreensOfScene();

    // The manager that made the registrations, so that a failed lookup can stop its game.
    static host::ComponentRef<UIManager> registeredBy;
};

template <class T>
T* UIManager::GetUIScreen() {
    if (UIScreen* found = FindByClass(std::type_index(typeid(T)))) {
        return dynamic_cast<T*>(found);
    }
    ReportMissing("no screen of class '" + ReadableTypeName(typeid(T)) + "' is registered");
    return nullptr;
}

}  // namespace Ravlo
