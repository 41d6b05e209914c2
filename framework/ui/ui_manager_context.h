#pragma once
#include <glm/glm.hpp>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/data/e_gamestate.h"
#include "framework/ui/ui_screen.h"
#include "framework/utilities/type_names.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_image.h"

namespace Ravlo {

class UIManager;

// The screens of one game, registered by type and by class, and their opening and closing for
// the game states. It lives in the engine's context; each new scene's UIManager replaces the
// registrations. A look-up of a type or class without a screen stops the game with a message
// naming it (OpenScreen alone tolerates it).
class UIManagerContext {
public:
    void OpenScreen(EGamestate type);
    bool OpenScreenAdditionaly(EGamestate type);
    bool CloseScreen(EGamestate type);
    UIScreen* GetUIScreen(EGamestate type);
    template <class T>
    T* GetUIScreen();
    void ChangeBackground(const std::string& sprite);
    void ChangeBackground(const std::string& sprite, glm::vec4 color);

    UIScreen* FindByType(EGamestate type) const;
    UIScreen* FindByClass(std::type_index type) const;
    void ReportMissing(const std::string& what);
    // A screen type as messages name it: its number and its name.
    static std::string TypeText(EGamestate type);

    // Insertion-ordered, as the screens were found in the scene.
    std::vector<std::pair<EGamestate, host::ComponentRef<UIScreen>>> stateScreens;
    std::vector<std::pair<std::type_index, host::ComponentRef<UIScreen>>> uiScreens;
    host::ComponentRef<host::UiImage> background;
    // The manager that made the registrations, so that a failed look-up can stop its game.
    host::ComponentRef<UIManager> registeredBy;
};

template <class T>
T* UIManagerContext::GetUIScreen() {
    if (UIScreen* found = FindByClass(std::type_index(typeid(T)))) {
        return dynamic_cast<T*>(found);
    }
    ReportMissing("no screen of class '" + ReadableTypeName(typeid(T)) + "' is registered");
    return nullptr;
}

}  // namespace Ravlo
