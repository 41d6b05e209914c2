#pragma once
#include <vector>

#include "game/world/editor_visibility.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_picture.h"

// The parts of an upgrade panel template that the upgrade system drives. Entry i of every
// list belongs to the upgrade whose button is named i.
class UpgradeUIComponent : public host::Component {
public:
    using Buttons = std::vector<host::ComponentRef<host::UiButton>>;
    using Images = std::vector<host::ComponentRef<host::UiImage>>;
    using Pictures = std::vector<host::UiPicture>;
    using Texts = std::vector<host::ComponentRef<host::UiLabel>>;

    const Buttons& UpgradeButtons() const { return upgradeButtons; }
    const host::ComponentRef<host::UiButton>& ExitButton() const { return exitButton; }
    const Images& UpgradeButtonImage() const { return upgradeButtonImage; }
    const Pictures& ButtonSprite() const { return buttonSprite; }
    const Images& ProgressBackImage() const { return progressBackImage; }
    const Images& ProgressImage() const { return progressImage; }
    const Pictures& ProgressSprite() const { return progressSprite; }
    const Texts& PriceTexts() const { return priceTexts; }
    const Texts& LevelTexts() const { return levelTexts; }
    const Texts& EffectTexts() const { return effectTexts; }

    static void Describe(host::Fields<UpgradeUIComponent>& fields) {
        fields.Add("visibility", &UpgradeUIComponent::visibility);
        fields.Add("upgradeButtons", &UpgradeUIComponent::upgradeButtons);
        fields.Add("exitButton", &UpgradeUIComponent::exitButton);
        fields.Add("upgradeButtonImage", &UpgradeUIComponent::upgradeButtonImage);
        fields.Add("buttonSprite", &UpgradeUIComponent::buttonSprite);
        fields.Add("progressBackImage", &UpgradeUIComponent::progressBackImage);
        fields.Add("progressImage", &UpgradeUIComponent::progressImage);
        fields.Add("progressSprite", &UpgradeUIComponent::progressSprite);
        fields.Add("priceTexts", &UpgradeUIComponent::priceTexts);
        fields.Add("levelTexts", &UpgradeUIComponent::levelTexts);
        fields.Add("effectTexts", &UpgradeUIComponent::effectTexts);
    }

    InspectorType visibility = InspectorType::User;

private:
    Buttons upgradeButtons;
    host::ComponentRef<host::UiButton> exitButton;
    Images upgradeButtonImage;
    Pictures buttonSprite;  // [0] not affordable, [1] affordable
    Images progressBackImage;
    Images progressImage;
    Pictures progressSprite;  // one colour per tier of five levels, used in turn
    Texts priceTexts;         // also the price a click charges
    Texts levelTexts;         // "Lv 3"
    Texts effectTexts;        // what the next level brings: "3 → 4"
};
