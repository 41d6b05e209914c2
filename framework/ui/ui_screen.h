#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "framework/ui/i_ui_screen.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace Ravlo {

// A screen shows or hides one content node; UIManager registers it under its type and class.
class UIScreen : public host::Component, public IUIScreen {
public:
    void Awake() override;

    EGamestate Type() const override { return type; }
    void Open() override;
    void Close() override;
    void Refresh() override {}
    virtual void Subscribe() {}

    bool UseBackground() const { return useBackground; }
    glm::vec4 BackgroundColor() const { return backgroundColor; }
    const std::string& BackgroundSprite() const { return backgroundSprite; }
    host::Node* Screen() const { return screen.Get(); }

    // Screen classes that add fields call this first.
    template <class T>
    static void Describe(host::Fields<T>& fields) {
        fields.Add("type", &UIScreen::type);
        fields.Add("getScreenFromChild", &UIScreen::getScreenFromChild);
        fields.Add("screen", &UIScreen::screen);
        fields.Add("useBackground", &UIScreen::useBackground);
        fields.Add("backgroundColor", &UIScreen::backgroundColor);
        fields.Add("backgroundSprite", &UIScreen::backgroundSprite);
        fields.Add("hideElementsOnOpen", &UIScreen::hideElementsOnOpen);
        fields.Add("showElementsOnHide", &UIScreen::showElementsOnHide);
        fields.Add("elementsToHideOnOpen", &UIScreen::elementsToHideOnOpen);
        fields.Add("elementsToShowOnHide", &UIScreen::elementsToShowOnHide);
    }

protected:
    EGamestate type{};
    bool getScreenFromChild = true;
    host::NodeRef screen;
    bool useBackground = false;
    glm::vec4 backgroundColor{1, 1, 1, 1};
    std::string backgroundSprite;
    bool hideElementsOnOpen = false;  // only what the scene editor shows
    bool showElementsOnHide = false;  // only what the scene editor shows
    std::vector<host::NodeRef> elementsToHideOnOpen;
    std::vector<host::NodeRef> elementsToShowOnHide;
};

}  // namespace Ravlo
