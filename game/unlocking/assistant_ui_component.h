#pragma once
#include <vector>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_picture.h"

// The parts of a hire panel, set in its template.
class AssistantUIComponent : public host::Component {
public:
    host::ComponentRef<host::UiButton> button;
    host::ComponentRef<host::UiImage> buttonImage;
    std::vector<host::UiPicture> buttonSprite;  // [0] not affordable, [1] affordable
    host::ComponentRef<host::UiLabel> nameText;
    host::ComponentRef<host::UiLabel> priceText;  // also the price a click charges
    // The portrait's cap, painted in the colour of the post's workers.
    host::ComponentRef<host::UiImage> portraitCap;
    host::ComponentRef<host::UiLabel> roleText;      // one line: what the worker does
    host::ComponentRef<host::UiButton> closeButton;  // closes the panel without hiring

    static void Describe(host::Fields<AssistantUIComponent>& fields) {
        fields.Add("button", &AssistantUIComponent::button);
        fields.Add("buttonImage", &AssistantUIComponent::buttonImage);
        fields.Add("buttonSprite", &AssistantUIComponent::buttonSprite);
        fields.Add("nameText", &AssistantUIComponent::nameText);
        fields.Add("priceText", &AssistantUIComponent::priceText);
        fields.Add("portraitCap", &AssistantUIComponent::portraitCap);
        fields.Add("roleText", &AssistantUIComponent::roleText);
        fields.Add("closeButton", &AssistantUIComponent::closeButton);
    }

    host::UiButton* Button() const { return button.Get(); }
    host::UiImage* ButtonImage() const { return buttonImage.Get(); }
    const std::vector<host::UiPicture>& ButtonSprite() const { return buttonSprite; }
    host::UiLabel* NameText() const { return nameText.Get(); }
    host::UiLabel* PriceText() const { return priceText.Get(); }
    host::UiImage* PortraitCap() const { return portraitCap.Get(); }
    host::UiLabel* RoleText() const { return roleText.Get(); }
    host::UiButton* CloseButton() const { return closeButton.Get(); }
};
