/*
 * Keeps two process-wide tables of the scene's screens, one by state type and one by exact class,
 * and opens or closes screens through them. Awake fills the tables, so the static calls find
 * nothing until a manager has awoken. The entries are references and not owners, so each use has
 * to allow for a screen that is gone. Failed lookups go through ReportMissing to the engine of the
 * manager that registered last, while the preview methods search the scene directly.
 */
#include "framework/ui/ui_manager.h"

#include "framework/utilities/framework_extensions.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"

namespace Ravlo {
namespace {

std::string TypeText(EGamestate type) {
    return std::to_string(static_cast<int>(type)) + " (" + FrameworkExtensions::GetName(type) + ")";
}

}  // namespace

std::vector<std::pair<EGamestate, host::ComponentRef<UIScreen>>> UIManager::stateScreens;
std::vector<std::pair<std::type_index, host::ComponentRef<UIScreen>>> UIManager::uiScreens;
host::ComponentRef<host::UiImage> UIManager::background;
host::ComponentRef<UIManager> UIManager::registeredBy;

void UIManager::Awake() {
    // Register runs the Subscribe calls of the screens, so during those the background is still
    // the previous one.
    Register();
    background = backgroundScreen;
}

void UIManager::Register() {
    stateScreens.clear();
    uiScreens.clear();
    // Set before the checks below, so that a lookup made from a Subscribe call can already report
    // its failure.
    registeredBy = this;
    const std::vector<UIScreen*> screens = GetScene().FindComponents<UIScreen>();
    for (UIScreen* screen : screens) {
        // Types have to be unique. If two screens share type 2, the first is entered and the
        // second stops the game here, leaving the class table empty and no screen subscribed.
        if (FindByType(screen->Type()) != nullptr) {
            GetEngine().Fail("two screens of type " + TypeText(screen->Type()) + " ('" +
                             FindByType(screen->Type())->GetNode().Path() + "' and '" +
                             screen->GetNode().Path() + "')");
            return;
        }
        stateScreens.emplace_back(screen->Type(), screen);
    }
    for (UIScreen* screen : screens) {
        const std::type_index type(typeid(*screen));
        // Plain UIScreen objects differ only by type, so several may exist; entering them by class
        // would make the second one a duplicate.
        if (type == std::type_index(typeid(UIScreen))) {
            continue;
        }
        if (FindByClass(type) != nullptr) {
            GetEngine().Fail("two screens of class '" + screen->ClassName() + "'");
            return;
        }
        uiScreens.emplace_back(type, screen);
    }
    // Subscribing waits until both tables are complete, so a screen can look up any other one from
    // its Subscribe, whatever the order in the scene.
    for (const auto& [type, screen] : stateScreens) {
        if (UIScreen* registered = screen.Get()) {
            registered->Subscribe();
        }
    }
}

// Null means either that the type has no entry or that the entry's screen no longer exists.
UIScreen* UIManager::FindByType(EGamestate type) {
    for (const auto& [key, screen] : stateScreens) {
        if (key == type) {
            return screen.Get();
        }
    }
    return nullptr;
}

// Matches the exact class only: asking for a base class does not find a screen of a derived one.
UIScreen* UIManager::FindByClass(std::type_index type) {
    for (const auto& [key, screen] : uiScreens) {
        if (key == type) {
            return screen.Get();
        }
    }
    return nullptr;
}

// Without a live manager there is no engine to stop, so the failure stays silent and the caller
// has only the null or false result to go by.
void UIManager::ReportMissing(const std::string& what) {
    if (UIManager* manager = registeredBy.Get()) {
        manager->GetEngine().Fail(what);
    }
}

// Closes every registered screen first, even when the type turns out to have none; in that case
// the background keeps its state. Closing has to come before opening, because Close can show nodes
// that the opened screen then hides.
void UIManager::OpenScreen(EGamestate type) {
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

// Opens on top of what is already open and leaves the background alone, unlike OpenScreen.
bool UIManager::OpenScreenAdditionaly(EGamestate type) {
    UIScreen* screen = FindByType(type);
    if (screen == nullptr) {
        ReportMissing("no screen of type " + TypeText(type) + " to open");
        return false;
    }
    screen->Open();
    return true;
}

bool UIManager::CloseScreen(EGamestate type) {
    UIScreen* screen = FindByType(type);
    if (screen == nullptr) {
        ReportMissing("no screen of type " + TypeText(type) + " to close");
        return false;
    }
    screen->Close();
    return true;
}

UIScreen* UIManager::GetUIScreen(EGamestate type) {
    UIScreen* screen = FindByType(type);
    if (screen == nullptr) {
        ReportMissing("no screen of type " + TypeText(type) + " is registered");
    }
    return screen;
}

void UIManager::ChangeBackground(const std::string& sprite) {
    // Opaque white replaces any tint left by an earlier screen.
    ChangeBackground(sprite, glm::vec4(1, 1, 1, 1));
}

void UIManager::ChangeBackground(const std::string& sprite, glm::vec4 color) {
    if (host::UiImage* image = background.Get()) {
        image->sprite = sprite;
        image->color = color;
    }
}

// Searches the scene instead of the tables, so it works before Awake has registered anything.
void UIManager::CloseAllScreensOfScene() {
    for (UIScreen* screen : GetScene().FindComponents<UIScreen>(true)) {
        screen->Close();
    }
}

void UIManager::HidePreview() {
    CloseAllScreensOfScene();
}

// Opens the first screen found with the preview type; without a match all of them stay closed.
void UIManager::ShowPreview() {
    CloseAllScreensOfScene();
    for (UIScreen* screen : GetScene().FindComponents<UIScreen>(true)) {
        if (screen->Type() == previewScreen) {
            screen->Open();
            return;
        }
    }
}

void UIManager::ResetForTests() {
    stateScreens.clear();
    uiScreens.clear();
    background = nullptr;
    registeredBy = nullptr;
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::UIManager, "UIManager")
